#!/usr/bin/env bash
# Checks a portable zip and unpacks it for the test that runs the program from it:
#
#   check-zip.sh ZIP FOLDER 32|64
#
# The zip must hold exactly the folder Kobanto\ with Kobanto.exe and SendTo.exe of the zip's
# bitness, the other bitness's companion (SendTo64.exe in the 32-bit zip, SendTo32.exe in the
# 64-bit one) and the readme "はじめにお読みください.txt". The readme's name is stored in UTF-8
# with the UTF-8 flag, so that it reads the same on a system of any language (ASCII names read
# the same without it): Explorer's zip folder takes the flag (checked in both headers of the
# entry), and 7-Zip and Info-ZIP's unzip, run here in a locale that is not Japanese, list and
# unpack the readme under its Japanese name. The readme must be code page 932 text with CRLF line
# ends; each program must be a Windows GUI program of its bitness with our icon and version
# information that imports only DLLs every Windows has. FOLDER is emptied and receives the
# unpacked Kobanto\.
set -euo pipefail
export LC_ALL=C.UTF-8
zip=$1 folder=$2 bits=$3
status=0
fail() {
  echo "check-zip: $*" >&2
  status=1
}

readme="はじめにお読みください.txt"
if [[ "$bits" == 64 ]]; then other=SendTo32.exe; else other=SendTo64.exe; fi
expected=$(printf '%s\n' "Kobanto/" "Kobanto/Kobanto.exe" "Kobanto/SendTo.exe" "Kobanto/$other" \
  "Kobanto/$readme" | sort)

# The names as the zip's headers give them: each entry's UTF-8 flag (general purpose bit 11) in
# its central directory header and in its local header, and its name read as the flag says.
flagged=$(python3 - "$zip" <<'PYTHON'
import struct, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as archive, open(sys.argv[1], "rb") as raw:
    for entry in archive.infolist():
        raw.seek(entry.header_offset)
        local_flags = struct.unpack("<4s2xH", raw.read(8))[1]
        both = entry.flag_bits & 0x800 and local_flags & 0x800
        print(("utf-8 " if both else "ascii " if entry.filename.isascii() else "no-flag ")
              + entry.filename)
PYTHON
)
if grep -q '^no-flag ' <<<"$flagged"; then
  fail "names without the UTF-8 flag:"$'\n'"$(grep '^no-flag ' <<<"$flagged")"
fi
grep -q "^utf-8 Kobanto/$readme\$" <<<"$flagged" || fail "the readme's name is not flagged UTF-8"
actual=$(sed 's/^[^ ]* //' <<<"$flagged" | sort)
[[ "$actual" == "$expected" ]] ||
  fail "the zip's headers name"$'\n'"$actual"$'\n'"instead of"$'\n'"$expected"

# Info-ZIP's view.
actual=$(unzip -Z1 "$zip" | sort)
[[ "$actual" == "$expected" ]] ||
  fail "unzip lists"$'\n'"$actual"$'\n'"instead of"$'\n'"$expected"

# 7-Zip's view (folders are listed without their trailing "/").
if command -v 7z >/dev/null; then
  actual=$(7z l -slt -ba "$zip" | sed -n 's/^Path = //p' | sort)
  [[ "$actual" == "$(sed 's|/$||' <<<"$expected" | sort)" ]] ||
    fail "7-Zip lists"$'\n'"$actual"$'\n'"instead of"$'\n'"$expected"
else
  fail "7z (p7zip-full) is not installed: scripts/windows/install-deps.sh installs it"
fi

rm -rf -- "$folder"
mkdir -p -- "$folder"
unzip -q "$zip" -d "$folder"

text=$folder/Kobanto/$readme
if [[ ! -f "$text" ]]; then
  fail "unzip did not unpack the readme under its name"
elif ! iconv -f CP932 -t UTF-8 <"$text" >/dev/null 2>&1; then
  fail "the readme is not code page 932 text"
elif grep -q $'[^\r]$' "$text" || ! grep -q $'\r$' "$text"; then
  fail "the readme has lines not ended by CRLF"
fi

# DLLs that every Windows has.
system_dlls='^(kernel32|user32|gdi32|shell32|advapi32|comctl32|comdlg32|ole32|oleaut32|msvcrt'
system_dlls+='|shlwapi)\.dll$'
format_of() { [[ "$1" == 64 ]] && echo pei-x86-64 || echo pei-i386; }
for program in Kobanto.exe SendTo.exe "$other"; do
  program_bits=$bits
  [[ "$program" == "$other" ]] && program_bits=$((96 - bits))
  exe=$folder/Kobanto/$program
  headers=$(x86_64-w64-mingw32-objdump -p "$exe")
  grep -q "file format $(format_of "$program_bits")\$" <<<"$headers" ||
    fail "$program is not a $program_bits-bit Windows program"
  grep -qE 'Subsystem[[:space:]]+00000002' <<<"$headers" || fail "$program is not a GUI program"
  while read -r dll; do
    [[ "${dll,,}" =~ $system_dlls ]] || fail "$program imports $dll"
  done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers")
  resources=$(wrestool -l "$exe")
  grep -q -- '--type=14 --name=1 ' <<<"$resources" || fail "$program has no icon 1"
  grep -q -- '--type=16 ' <<<"$resources" || fail "$program has no version information"
done
exit "$status"
