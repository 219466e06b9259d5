#include <gtest/gtest.h>

#include <cstdio>

#include "tests/windows/conversion/WineProgram.h"

// Before any test: Kobanto.exe must meet a Japanese Windows (ANSI code page 932) and a display on
// which its message boxes and windows can be found; otherwise every test would check something
// else than what the program meets, so a wrong set-up fails loudly here.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const std::string problem = kobanto::test::PrepareWine();
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    return 1;
  }
  return RUN_ALL_TESTS();
}
