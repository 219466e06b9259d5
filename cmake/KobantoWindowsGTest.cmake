# GoogleTest for the Windows cross build. Debian ships googletest's libraries for Linux only, so
# gtest and gmock are built here from Debian's sources (/usr/src/googletest, package googletest)
# with the cross compiler, as part of the build. Test programs are listed with
# kobanto_windows_gtest(): each test case becomes a ctest test, found by running the program
# under Wine (the toolchain's emulator) when ctest starts rather than when it is built, so
# building never needs Wine; the list is made again only when the program has changed.
include_guard(GLOBAL)
include(GoogleTest)

set(KOBANTO_GOOGLETEST_SOURCE_DIR "/usr/src/googletest"
    CACHE PATH "googletest sources built for the Windows test programs")

if(NOT TARGET GTest::gtest)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  # SYSTEM: googletest's headers do not trip our -Werror builds.
  add_subdirectory("${KOBANTO_GOOGLETEST_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/googletest"
                   EXCLUDE_FROM_ALL SYSTEM)
endif()

# Registers every test case of a Windows test program with ctest. The timeout covers making the
# Wine prefix, which the first program listed in a fresh build folder waits for (about 15 s).
# Further arguments go to gtest_discover_tests (PROPERTIES, TEST_PREFIX, ...).
function(kobanto_windows_gtest target)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 ${ARGN})
endfunction()
