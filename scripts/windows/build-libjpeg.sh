#!/usr/bin/env bash
# Builds libjpeg-turbo 2.1.5, the release Debian 12's libjpeg62-turbo is, for 32-bit (i686, the
# default) or 64-bit (x86_64) Windows: from Debian's source package (Debian's patches applied),
# with our cross toolchain for that architecture and nasm for the SIMD code, static only, libjpeg
# API 6.2. Installs include/ and lib/ into BUILD_DIR/third_party/libjpeg-turbo, where the
# toolchain file finds them; with --djpeg also bin/djpeg.exe, the library's own decoder program
# (the benchmark's measure of the decoder alone).
#
#   scripts/windows/build-libjpeg.sh [--djpeg] BUILD_DIR [i686|x86_64]
#
# A second run with the library already built does nothing and prints nothing; a change of the
# toolchain files or of this script's build options builds it again. Each architecture has its own
# build folder, so each is built once.
#
# The source comes from `apt-get source` through a private apt configuration under
# BUILD_DIR/third_party/libjpeg-turbo-work/apt: its deb-src entries are the system's own Debian
# entries (same repositories, suites and keyrings; deb822 files in /etc/apt/sources.list.d and
# one-line lists alike) with the type changed, and its lists and caches live there too. Nothing
# under /etc/apt or /var/lib/apt is touched, and no root rights are needed. The release number is
# checked in the unpacked source before anything is built.
set -euo pipefail

readonly release=2.1.5

want_djpeg=false
if [[ "${1:-}" == --djpeg ]]; then
  want_djpeg=true
  shift
fi
(($# == 1 || $# == 2)) && [[ "${2:-i686}" =~ ^(i686|x86_64)$ ]] || {
  echo "usage: $0 [--djpeg] BUILD_DIR [i686|x86_64]" >&2
  exit 2
}
build_dir=$(realpath -m -- "$1")
arch=${2:-i686}
repo=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/../.." && pwd)
toolchain=$repo/cmake/toolchain-$arch-w64-mingw32.cmake
third_party=$build_dir/third_party
prefix=$third_party/libjpeg-turbo
work=$third_party/libjpeg-turbo-work
stamp=$prefix/.kobanto-built

cmake_options=(
  -G Ninja
  -DCMAKE_BUILD_TYPE=Release
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON
  -DWITH_JPEG7=OFF -DWITH_JPEG8=OFF
  -DWITH_TURBOJPEG=OFF
  -DWITH_SIMD=ON -DREQUIRE_SIMD=ON
)

# What the installed library was built from; a different value means build again.
build_key() {
  echo "libjpeg-turbo $release"
  echo "${cmake_options[*]}"
  cat -- "$toolchain" "$repo/cmake/MingwToolchain.cmake" | sha256sum
}

# Builds djpeg.exe in the library's build folder (which keeps the library's objects) and
# installs it into bin/.
build_djpeg() {
  cmake --build "$work/build" -j 2 --target djpeg-static >"$work/djpeg.log" 2>&1 || {
    cat -- "$work/djpeg.log" >&2
    exit 1
  }
  mkdir -p -- "$prefix/bin"
  cp -- "$work/build/djpeg-static.exe" "$prefix/bin/djpeg.exe"
}

if [[ -f "$stamp" && -f "$prefix/lib/libjpeg.a" && -f "$prefix/include/jpeglib.h" ]] &&
  [[ "$(cat -- "$stamp")" == "$(build_key)" ]]; then
  if $want_djpeg && [[ ! -f "$prefix/bin/djpeg.exe" ]]; then
    if [[ -f "$work/build/build.ninja" ]]; then
      build_djpeg
      exit 0
    fi
  else
    exit 0
  fi
fi

# Prints deb-src stanzas (deb822) for the system's Debian entries of type deb. Only Debian's own
# archives are taken: other repositories may carry no sources at all.
debian_source_entries() {
  local files=()
  shopt -s nullglob
  files=(/etc/apt/sources.list.d/*.sources)
  shopt -u nullglob
  if ((${#files[@]} > 0)); then
    awk 'BEGIN { RS = ""; FS = "\n" }
      {
        types = ""; uris = ""; suites = ""; signed = ""; enabled = "yes"; field = ""
        for (i = 1; i <= NF; i++) {
          line = $i
          if (line ~ /^#/) continue
          if (line ~ /^[ \t]/) { if (field == "signed-by") signed = signed "\n" line; continue }
          field = tolower(substr(line, 1, index(line, ":") - 1))
          value = substr(line, index(line, ":") + 1); gsub(/^[ \t]+|[ \t]+$/, "", value)
          if (field == "types") types = value
          else if (field == "uris") uris = value
          else if (field == "suites") suites = value
          else if (field == "signed-by") signed = value
          else if (field == "enabled") enabled = tolower(value)
        }
        if (enabled == "no" || (" " types " ") !~ / deb /) next
        if (uris !~ /\/debian(-security)?\/?( |$)/) next
        printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\n", uris, suites
        if (signed != "") printf "Signed-By: %s\n", signed
        printf "\n"
      }' "${files[@]}"
  fi
  files=()
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f "$f" ]] && files+=("$f")
  done
  ((${#files[@]} > 0)) || return 0
  awk '$1 == "deb" {
      options = ""; n = 2
      if ($2 ~ /^\[/) {
        while ($n !~ /\]$/) { options = options " " $n; n++ }
        options = options " " $n; n++
      }
      if ($n !~ /\/debian(-security)?\/?$/) next
      signed = ""
      if (match(options, /signed-by=[^] ]+/)) signed = substr(options, RSTART + 10, RLENGTH - 10)
      printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\n", $n, $(n + 1)
      if (signed != "") printf "Signed-By: %s\n", signed
      printf "\n"
    }' "${files[@]}"
}

# Downloads and unpacks Debian's libjpeg-turbo source package into $work/download.
fetch_source() {
  local apt=$work/apt
  rm -rf -- "$apt" "$work/download"
  mkdir -p -- "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial" \
    "$work/download"
  debian_source_entries >"$apt/sources.list.d/debian-src.sources"
  if [[ ! -s "$apt/sources.list.d/debian-src.sources" ]]; then
    echo "No Debian repository found in /etc/apt to take libjpeg-turbo's source from." >&2
    exit 1
  fi
  local options=(
    -o "Dir::Etc::SourceList=/dev/null"
    -o "Dir::Etc::SourceParts=$apt/sources.list.d"
    -o "Dir::State::Lists=$apt/lists"
    -o "Dir::Cache=$apt/cache"
    -o "APT::Sandbox::User=$(id -un)"
    -q
  )
  echo "Fetching Debian's libjpeg-turbo source package"
  apt-get "${options[@]}" update >"$work/apt-update.log" 2>&1 || {
    cat -- "$work/apt-update.log" >&2
    exit 1
  }
  (cd -- "$work/download" && apt-get "${options[@]}" source --only-source libjpeg-turbo) \
    >"$work/apt-source.log" 2>&1 || {
    cat -- "$work/apt-source.log" >&2
    exit 1
  }
}

# Prints the unpacked source folder after checking that it is the expected release.
checked_source() {
  local dirs=("$work"/download/libjpeg-turbo-*/)
  if ((${#dirs[@]} != 1)) || [[ ! -f "${dirs[0]}CMakeLists.txt" ]]; then
    echo "apt-get source left no single libjpeg-turbo folder in $work/download" >&2
    exit 1
  fi
  local found
  found=$(sed -nE 's/^set\(VERSION ([0-9.]+)\)/\1/p' "${dirs[0]}CMakeLists.txt")
  if [[ "$found" != "$release" ]]; then
    echo "Debian's libjpeg-turbo source is release '${found}', not $release" >&2
    exit 1
  fi
  echo "${dirs[0]%/}"
}

fetch_source
source_dir=$(checked_source)
debian_version=$(cd -- "$source_dir" && dpkg-parsechangelog -S Version)
echo "Building libjpeg-turbo $release (Debian $debian_version) for $arch Windows"
rm -rf -- "$work/build" "$prefix"
cmake -S "$source_dir" -B "$work/build" "${cmake_options[@]}" \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DKOBANTO_WIN32_THIRD_PARTY="$third_party" \
  -DKOBANTO_WINE_PREFIX="$build_dir/wine-prefix" \
  -DCMAKE_INSTALL_PREFIX="$prefix" >"$work/configure.log" 2>&1 || {
  cat -- "$work/configure.log" >&2
  exit 1
}
cmake --build "$work/build" -j 2 --target jpeg-static >"$work/build.log" 2>&1 || {
  cat -- "$work/build.log" >&2
  exit 1
}
mkdir -p -- "$prefix/lib" "$prefix/include"
cp -- "$work/build/libjpeg.a" "$prefix/lib/"
cp -- "$work/build/jconfig.h" "$source_dir/jerror.h" "$source_dir/jmorecfg.h" \
  "$source_dir/jpeglib.h" "$prefix/include/"
build_key >"$stamp"
if $want_djpeg; then
  build_djpeg
fi
echo "Installed into $prefix"
