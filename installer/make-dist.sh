#!/usr/bin/env bash
# Makes the Windows downloads from the two Windows builds (run by each build's "dist" target,
# which `make windows-dist` builds):
#
#   installer/make-dist.sh zip VERSION DIST_FOLDER 32|64 Kobanto.exe SendTo.exe OTHER-SendTo.exe
#     DIST_FOLDER/kobanto-VERSION-win32.zip or -win64.zip: the portable folder Kobanto\ with
#     Kobanto.exe, SendTo.exe, the other bitness's companion (SendTo64.exe beside the 32-bit
#     programs, SendTo32.exe beside the 64-bit ones: SendTo.exe starts it when the default mail
#     program's MAPI is of the other bitness) and "はじめにお読みください.txt"
#
#   installer/make-dist.sh setup VERSION ICON DIST_FOLDER Kobanto32.exe SendTo32.exe \
#                                Kobanto64.exe SendTo64.exe
#     DIST_FOLDER/kobanto-VERSION-setup.exe: the one installer (installer/kobanto.nsi), which
#     installs the 64-bit programs on 64-bit Windows and the 32-bit ones on 32-bit Windows, each
#     with the other bitness's companion
#
# The programs go in without their debugging information. The readme is written in code page 932
# with CRLF line ends, as Notepad on a Japanese Windows reads it. The zip stores its names in
# UTF-8 with the UTF-8 flag (general purpose bit 11), the form that Explorer's zip folder (Windows
# 7 and later), 7-Zip and Info-ZIP's unzip all read as Unicode, so the readme's name unpacks right
# on a Windows of any language; without the flag each reads the name in the system's own code
# page, which garbles it everywhere but on a Japanese system.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
readonly readme_name="はじめにお読みください.txt"

usage() {
  sed -n '4,5p;11,12p' "$0" | sed 's/^#   /usage: /' >&2
  exit 2
}

check_version() {
  [[ "$1" =~ ^[0-9]+(\.[0-9]+){1,3}$ ]] || {
    echo "make-dist: $1 is not a version number" >&2
    exit 1
  }
}

# Copies a Windows program without its debugging information, with the strip of its own bitness.
strip_program() {
  local from=$1 to=$2 strip
  for strip in i686-w64-mingw32-strip x86_64-w64-mingw32-strip; do
    "$strip" -o "$to" -- "$from" 2>/dev/null && return 0
  done
  echo "make-dist: $from is not a Windows program" >&2
  exit 1
}

# Writes the readme, with the version filled in, in code page 932 with CRLF.
write_readme() {
  local version=$1 to=$2
  sed -e "s/@VERSION@/$version/g" -e 's/$/\r/' -- "$here/readme-ja.txt" |
    iconv -f UTF-8 -t CP932 >"$to"
}

make_zip() {
  (($# == 6)) || usage
  local version=$1 dist bits=$3 kobanto=$4 sendto=$5 other=$6
  dist=$(realpath -m -- "$2")
  check_version "$version"
  [[ "$bits" == 32 || "$bits" == 64 ]] || usage
  local other_name=SendTo64.exe
  [[ "$bits" == 64 ]] && other_name=SendTo32.exe
  local stage=$dist/stage-win$bits
  rm -rf -- "$stage"
  mkdir -p -- "$stage/Kobanto"
  strip_program "$kobanto" "$stage/Kobanto/Kobanto.exe"
  strip_program "$sendto" "$stage/Kobanto/SendTo.exe"
  strip_program "$other" "$stage/Kobanto/$other_name"
  write_readme "$version" "$stage/Kobanto/$readme_name"
  local zip_file=$dist/kobanto-$version-win$bits.zip
  rm -f -- "$zip_file"
  # Info-ZIP's zip on a UTF-8 system stores the names' bytes without the flag; Python's zipfile
  # sets it on every name that is not plain ASCII (ASCII names read the same either way).
  python3 - "$zip_file" "$stage" <<'PYTHON'
import os, sys, zipfile
zip_file, stage = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(zip_file, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
    for folder, folders, files in os.walk(os.path.join(stage, "Kobanto")):
        folders.sort()
        name = os.path.relpath(folder, stage)
        archive.write(folder, name + "/")
        for file in sorted(files):
            archive.write(os.path.join(folder, file), name + "/" + file)
PYTHON
  echo "make-dist: $zip_file"
}

make_setup() {
  (($# == 7)) || usage
  local version=$1 icon=$2 dist
  dist=$(realpath -m -- "$3")
  check_version "$version"
  # Windows's version resources have four numbers.
  local quad=$version
  while [[ "$quad" =~ ^[0-9]+(\.[0-9]+){0,2}$ ]]; do quad+=.0; done
  local stage=$dist/stage-setup
  rm -rf -- "$stage"
  mkdir -p -- "$stage/x86" "$stage/x64"
  strip_program "$4" "$stage/x86/Kobanto.exe"
  strip_program "$5" "$stage/x86/SendTo.exe"
  strip_program "$6" "$stage/x64/Kobanto.exe"
  strip_program "$7" "$stage/x64/SendTo.exe"
  write_readme "$version" "$stage/readme.txt"
  local setup_file=$dist/kobanto-$version-setup.exe
  makensis -V2 -INPUTCHARSET UTF8 \
    "-DVERSION=$version" "-DVERSION_QUAD=$quad" "-DSTAGE=$stage" "-DICON=$icon" \
    "-DOUTFILE=$setup_file" "$here/kobanto.nsi"
  echo "make-dist: $setup_file"
}

(($# >= 1)) || usage
case "$1" in
  zip) make_zip "${@:2}" ;;
  setup) make_setup "${@:2}" ;;
  *) usage ;;
esac
