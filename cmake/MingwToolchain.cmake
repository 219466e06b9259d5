# The body of the two mingw-w64 toolchain files (cmake/toolchain-i686-w64-mingw32.cmake for 32-bit
# Windows, cmake/toolchain-x86_64-w64-mingw32.cmake for 64-bit Windows), which set, before they
# include this file:
#
# KOBANTO_MINGW_TRIPLET   the compilers' prefix (i686-w64-mingw32, x86_64-w64-mingw32)
# CMAKE_SYSTEM_PROCESSOR  the processor, by the name libjpeg-turbo picks its SIMD code from
# KOBANTO_WINE_ARCH       the Wine prefix the programs run in (win32, win64)
#
# Debian's mingw-w64 compilers of the posix thread model (std::thread, std::mutex). Every program
# and DLL links libgcc, libstdc++ and winpthread in, so that it imports only DLLs every Windows
# has. Cross-built programs run under Wine through scripts/windows/wine-run, so try_run, ctest and
# gtest discovery work as on Linux.
#
# KOBANTO_WIN32_THIRD_PARTY  folder of the Windows builds of our dependencies, each in a prefix of
#                            its own (libjpeg-turbo/ from scripts/windows/build-libjpeg.sh);
#                            default: third_party/ in the build folder.
# KOBANTO_WINE_PREFIX        the private Wine prefix of KOBANTO_WINE_ARCH the tests run in;
#                            default: wine-prefix/ in the build folder. KOBANTO_WINEPREFIX in the
#                            environment overrides it.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${KOBANTO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KOBANTO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${KOBANTO_MINGW_TRIPLET}-windres)

# The toolchain file is read again for every try_compile, in a scratch folder: the two folders
# are decided once, in the first read, and handed on to those reads.
if(NOT DEFINED KOBANTO_WIN32_THIRD_PARTY)
  set(KOBANTO_WIN32_THIRD_PARTY "${CMAKE_BINARY_DIR}/third_party"
      CACHE PATH "Windows builds of Kobanto's dependencies, one prefix each")
endif()
if(NOT DEFINED KOBANTO_WINE_PREFIX)
  set(KOBANTO_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine-prefix"
      CACHE PATH "Private ${KOBANTO_WINE_ARCH} Wine prefix for running cross-built programs")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KOBANTO_WIN32_THIRD_PARTY KOBANTO_WINE_PREFIX)

# Headers and libraries come from the mingw-w64 tree and our dependency prefixes only, never from
# the Linux system; programs (nasm, windres, ...) come from the Linux system.
set(CMAKE_FIND_ROOT_PATH
    /usr/${KOBANTO_MINGW_TRIPLET}
    "${KOBANTO_WIN32_THIRD_PARTY}/libjpeg-turbo")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# -static makes the linker take libwinpthread.a instead of its import library; the two -static-lib
# flags say the same for the compiler's own runtime. System DLLs still link through their import
# libraries.
set(KOBANTO_STATIC_RUNTIME "-static -static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${KOBANTO_STATIC_RUNTIME}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${KOBANTO_STATIC_RUNTIME}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${KOBANTO_STATIC_RUNTIME}")

get_filename_component(_kobanto_wine_run "${CMAKE_CURRENT_LIST_DIR}/../scripts/windows/wine-run"
                       ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR
    "${_kobanto_wine_run};--arch;${KOBANTO_WINE_ARCH};--prefix;${KOBANTO_WINE_PREFIX};--again-if-wine-crashes")
