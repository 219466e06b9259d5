#!/usr/bin/env bash
# Installs what the Windows build and its Wine tests need, and only what is missing: the i386
# architecture (Wine runs our 32-bit programs with wine32:i386, the 64-bit ones with wine64), the
# mingw-w64 cross compilers for 32-bit and 64-bit Windows with the posix thread model, nasm for
# libjpeg-turbo's SIMD code, Wine, Xvfb and xdotool for window tests, the ja_JP.UTF-8 locale (it
# makes Wine's ANSI code page 932), the Japanese fonts, NSIS and zip for the downloads, 7-Zip and
# Python to check the zips' names, rsvg-convert and icotool for the icon, dpkg-dev (apt-get
# source) and googletest's sources. A run that finds everything prints nothing.
# Usage: scripts/windows/install-deps.sh [extra-package ...]
set -euo pipefail

packages=(
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix mingw-w64-tools
  cmake ninja-build nasm
  wine wine32:i386 wine64
  xvfb xdotool
  imagemagick # screenshots of the windows under Xvfb
  locales fonts-ipafont-gothic
  nsis zip
  p7zip-full python3 # the zips' names as 7-Zip and the zip headers give them
  librsvg2-bin icoutils # our icon, drawn from its SVG and packed as .ico
  dpkg-dev
  googletest
  util-linux # flock, for the Wine prefix lock
  "$@"
)

# Runs a command as root: directly when we are root, through sudo otherwise.
as_root() {
  if ((EUID == 0)); then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "Root rights are needed for: $*" >&2
    exit 1
  fi
}

# wine32:i386 comes from the i386 architecture; on an i386 system it is the native one.
added_architecture=false
if [[ "$(dpkg --print-architecture)" != i386 ]] &&
  ! grep -qx i386 <<<"$(dpkg --print-foreign-architectures)"; then
  echo "Adding the i386 architecture (for wine32:i386)"
  as_root dpkg --add-architecture i386
  added_architecture=true
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} > 0)) || $added_architecture; then
  export DEBIAN_FRONTEND=noninteractive
  as_root apt-get update -q
fi
if ((${#missing[@]} > 0)); then
  echo "Installing missing packages: ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Wine takes its ANSI code page from LANG; ja_JP.UTF-8 gives 932. The line is enabled in
# /etc/locale.gen rather than generated alone, so that later runs of locale-gen keep it.
# (grep reads a here-string, not a pipe: with pipefail an early exit of grep -q could fail it.)
if ! grep -qix 'ja_JP\.utf-\?8' <<<"$(locale -a 2>/dev/null)"; then
  echo "Generating the ja_JP.UTF-8 locale"
  if grep -qE '^# *ja_JP\.UTF-8 UTF-8' /etc/locale.gen; then
    as_root sed -i -E 's/^# *(ja_JP\.UTF-8 UTF-8)/\1/' /etc/locale.gen
  elif ! grep -qE '^ja_JP\.UTF-8 UTF-8' /etc/locale.gen; then
    echo 'ja_JP.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
  fi
  as_root locale-gen
fi
