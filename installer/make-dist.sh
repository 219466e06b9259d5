#!/usr/bin/env bash
# Makes the two Windows downloads from a Windows build (run by the build's "dist" target, which
# `make windows-dist` builds):
#
#   installer/make-dist.sh VERSION ICON DIST_FOLDER Kobanto.exe SendTo.exe
#
#   DIST_FOLDER/kobanto-VERSION-win32.zip   the portable folder Kobanto\: Kobanto.exe, SendTo.exe
#                                           and "はじめにお読みください.txt"
#   DIST_FOLDER/kobanto-VERSION-setup.exe   the installer (installer/kobanto.nsi)
#
# The programs go in without their debugging information. The readme is written in code page 932
# with CRLF line ends, as Notepad on a Japanese Windows reads it, and the zip stores its name in
# code page 932 too: the encoding a Japanese Windows's Explorer reads zip names in.
set -euo pipefail

(($# == 5)) || {
  echo "usage: $0 VERSION ICON DIST_FOLDER Kobanto.exe SendTo.exe" >&2
  exit 2
}
version=$1 icon=$2 dist=$(realpath -m -- "$3") kobanto=$4 sendto=$5
here=$(cd "$(dirname "$0")" && pwd)
strip=${KOBANTO_STRIP:-i686-w64-mingw32-strip}

[[ "$version" =~ ^[0-9]+(\.[0-9]+){1,3}$ ]] || {
  echo "make-dist: $version is not a version number" >&2
  exit 1
}
# Windows's version resources have four numbers.
quad=$version
while [[ "$quad" =~ ^[0-9]+(\.[0-9]+){0,2}$ ]]; do quad+=.0; done

mkdir -p -- "$dist"
stage=$dist/stage
rm -rf -- "$stage"
mkdir -p -- "$stage/Kobanto"

"$strip" -o "$stage/Kobanto/Kobanto.exe" -- "$kobanto"
"$strip" -o "$stage/Kobanto/SendTo.exe" -- "$sendto"
# The readme, with the version filled in, in code page 932 with CRLF.
readme=$stage/readme.txt
sed -e "s/@VERSION@/$version/g" -e 's/$/\r/' -- "$here/readme-ja.txt" |
  iconv -f UTF-8 -t CP932 >"$readme"
readme_name=$(printf '%s' "はじめにお読みください.txt" | iconv -f UTF-8 -t CP932)
cp -- "$readme" "$stage/Kobanto/$readme_name"

zip_file=$dist/kobanto-$version-win32.zip
rm -f -- "$zip_file"
# The C locale makes zip take the names as plain bytes: no UTF-8 flag, no Unicode extra field.
(cd "$stage" && LC_ALL=C zip -q -X -r "$zip_file" Kobanto)

setup_file=$dist/kobanto-$version-setup.exe
cp -- "$stage/Kobanto/Kobanto.exe" "$stage/Kobanto/SendTo.exe" "$stage/"
makensis -V2 -INPUTCHARSET UTF8 \
  "-DVERSION=$version" "-DVERSION_QUAD=$quad" "-DSTAGE=$stage" "-DICON=$icon" \
  "-DOUTFILE=$setup_file" "$here/kobanto.nsi"
echo "make-dist: $zip_file"
echo "make-dist: $setup_file"
