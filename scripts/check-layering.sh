#!/usr/bin/env bash
# Checks that every #include of the program's own folders keeps to the folder's role: includes go
# one way, from the program's entry down to the core, and the core (platform/, settings/, codec/,
# Unit1/, Unit2/) includes no GUI toolkit and no host. docs/ARCHITECTURE.md has the same table in
# words. Prints each include that breaks the table and exits 1; prints nothing and exits 0 when
# the tree keeps to it.
# Usage: scripts/check-layering.sh [repository folder]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# The project folders each folder's files may include (besides their own folder).
declare -A may_use=(
  [platform]=""
  [platform/posix]="platform"
  [platform/windows]="platform"
  [settings]="platform"
  [codec]="platform"
  [Unit2]="platform settings codec"
  [Unit1]="platform settings"
  [qt]="platform settings codec Unit1 Unit2"
  [win32]="platform platform/windows settings codec Unit1 Unit2"
  [kobanto]="platform platform/posix platform/windows settings codec Unit1 Unit2 qt win32"
  [companion]=""
  [companion/windows]="companion"
  [tools]="platform settings codec Unit2"
)

# System headers that only some folders may use.
qt_headers='^<Q'                                                    # Qt
jpeg_headers='^<(jpeglib|jerror|jconfig|jmorecfg)\.h>'                # libjpeg
host_headers='^<(unistd|fcntl|dirent|iconv|spawn|malloc|pthread|poll|pwd|dlfcn|sys/.*|windows|winbase|winuser|wingdi|shlobj|shellapi|commctrl|commdlg|mapi|objbase|shobjidl|knownfolders|process|io)\.h>'
declare -A system_ok=(
  [qt]="qt host"
  [kobanto]="qt host"
  [platform/posix]="host"
  [platform/windows]="host"
  [win32]="host"
  [companion]="qt host"
  [companion/windows]="host"
  [codec]="jpeg"
)

# The folder a file or an included path belongs to: the host subfolders of platform/ and the
# Windows companion are folders of their own.
folder_of() {
  case "$1" in
    platform/posix/*) echo platform/posix ;;
    platform/windows/*) echo platform/windows ;;
    companion/windows/*) echo companion/windows ;;
    */*) echo "${1%%/*}" ;;
    *) echo . ;;
  esac
}

status=0
complain() {
  echo "$1:$2: $3 may not include $4" >&2
  status=1
}

while IFS= read -r file; do
  folder=$(folder_of "$file")
  [[ -v may_use[$folder] ]] || continue
  allowed=" $folder ${may_use[$folder]} "
  systems=" ${system_ok[$folder]:-} "
  while IFS=: read -r line text; do
    header=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*//; s/[[:space:]].*$//' <<<"$text")
    case "$header" in
      \"ui_*.h\")
        [[ "$folder" == qt ]] || complain "$file" "$line" "$folder" "$header" ;;
      \"*\")
        target=$(folder_of "${header//\"/}")
        [[ "$allowed" == *" $target "* ]] || complain "$file" "$line" "$folder" "$header" ;;
      \<*\>)
        if [[ "$header" =~ $qt_headers ]]; then kind=qt
        elif [[ "$header" =~ $jpeg_headers ]]; then kind=jpeg
        elif [[ "$header" =~ $host_headers ]]; then kind=host
        else continue
        fi
        [[ "$systems" == *" $kind "* ]] || complain "$file" "$line" "$folder" "$header" ;;
    esac
  done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(git ls-files --cached --others --exclude-standard -- '*.h' '*.cpp' '*.hpp' '*.c')

exit $status
