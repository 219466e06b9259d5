# Cross-compiles for 64-bit Windows (x64); the tests run in a 64-bit Wine prefix (WINEARCH=win64).
# The rest is shared with the 32-bit build: cmake/MingwToolchain.cmake.
#
#   cmake -S . -B build-win64 -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-x86_64-w64-mingw32.cmake

set(KOBANTO_MINGW_TRIPLET x86_64-w64-mingw32)
# libjpeg-turbo picks its x86-64 SIMD code from this name.
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(KOBANTO_WINE_ARCH win64)
include("${CMAKE_CURRENT_LIST_DIR}/MingwToolchain.cmake")
