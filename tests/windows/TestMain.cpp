#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>

// Every Windows test program runs as on a Japanese Windows: the ANSI code page must be 932, or the
// tests would check something else than what the program meets. A wrong set-up fails loudly
// before any test runs.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const UINT codePage = ::GetACP();
  if (codePage != 932) {
    std::fprintf(stderr, "The ANSI code page is %u, not 932: run the tests through wine-run.\n",
                 codePage);
    return 1;
  }
  return RUN_ALL_TESTS();
}
