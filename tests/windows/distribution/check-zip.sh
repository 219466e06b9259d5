#!/usr/bin/env bash
# Checks the portable zip and unpacks it for the test that runs the program from it:
#
#   check-zip.sh ZIP FOLDER
#
# The zip must hold exactly the folder Kobanto\ with Kobanto.exe, SendTo.exe and the readme named
# in code page 932; the readme must be code page 932 text with CRLF line ends; each program must be
# a 32-bit Windows GUI program with our icon and version information that imports only DLLs every
# Windows has. FOLDER is emptied and receives the unpacked Kobanto\.
set -euo pipefail
export LC_ALL=C
zip=$1 folder=$2
status=0
fail() {
  echo "check-zip: $*" >&2
  status=1
}

readme=$(printf '%s' "はじめにお読みください.txt" | iconv -f UTF-8 -t CP932)
expected=$(printf '%s\n' "Kobanto/" "Kobanto/Kobanto.exe" "Kobanto/SendTo.exe" "Kobanto/$readme" |
  sort)
actual=$(unzip -Z1 "$zip" | sort)
if [[ "$actual" != "$expected" ]]; then
  fail "the zip holds"$'\n'"$actual"$'\n'"instead of"$'\n'"$expected"
fi

rm -rf -- "$folder"
mkdir -p -- "$folder"
unzip -q "$zip" -d "$folder"

text=$folder/Kobanto/$readme
if ! iconv -f CP932 -t UTF-8 <"$text" >/dev/null 2>&1; then
  fail "the readme is not code page 932 text"
fi
if grep -q $'[^\r]$' "$text" || ! grep -q $'\r$' "$text"; then
  fail "the readme has lines not ended by CRLF"
fi

# DLLs that every Windows has.
system_dlls='^(kernel32|user32|gdi32|shell32|advapi32|comctl32|comdlg32|ole32|oleaut32|msvcrt'
system_dlls+='|shlwapi)\.dll$'
for program in Kobanto.exe SendTo.exe; do
  exe=$folder/Kobanto/$program
  headers=$(i686-w64-mingw32-objdump -p "$exe")
  grep -q 'file format pei-i386' <<<"$headers" || fail "$program is not a 32-bit Windows program"
  grep -qE 'Subsystem[[:space:]]+00000002' <<<"$headers" || fail "$program is not a GUI program"
  while read -r dll; do
    [[ "${dll,,}" =~ $system_dlls ]] || fail "$program imports $dll"
  done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers")
  resources=$(wrestool -l "$exe")
  grep -q -- '--type=14 --name=1 ' <<<"$resources" || fail "$program has no icon 1"
  grep -q -- '--type=16 ' <<<"$resources" || fail "$program has no version information"
done
exit "$status"
