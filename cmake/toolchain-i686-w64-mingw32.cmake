# Cross-compiles for 32-bit Windows; the tests run in a 32-bit Wine prefix. The rest is shared with
# the 64-bit build: cmake/MingwToolchain.cmake.
#
#   cmake -S . -B build-win32 -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i686-w64-mingw32.cmake

set(KOBANTO_MINGW_TRIPLET i686-w64-mingw32)
# libjpeg-turbo picks its 32-bit x86 SIMD code from this name.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(KOBANTO_WINE_ARCH win32)
include("${CMAKE_CURRENT_LIST_DIR}/MingwToolchain.cmake")
