#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "tests/windows/conversion/WineProgram.h"

// Before any test: Kobanto.exe must meet a Japanese Windows (ANSI code page 932) and a display on
// which its message boxes and windows can be found; otherwise every test would check something
// else than what the program meets, so a wrong set-up fails loudly here.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const char* display = std::getenv("KOBANTO_TEST_DISPLAY");
  if (!display || !*display) {
    std::fprintf(stderr,
                 "No test display: run the Windows suite through scripts/windows/with-xvfb "
                 "(make test-windows).\n");
    return 1;
  }
  try {
    const kobanto::test::ProcessResult acp = kobanto::test::RunProbe({"acp"});
    if (acp.status != 0 || acp.out != "932\n") {
      std::fprintf(stderr, "The ANSI code page under Wine is \"%s\", not 932 (%s).\n",
                   acp.out.c_str(), acp.err.c_str());
      return 1;
    }
    // Without a window manager on the test display, Wine waits 2 s for each window it hides
    // to be withdrawn by one; unmanaged windows are hidden at once.
    const kobanto::test::ProcessResult managed = kobanto::test::RunProcess(
        kobanto::test::WineCommand({"reg", "add", "HKCU\\Software\\Wine\\X11 Driver", "/v",
                                    "Managed", "/t", "REG_SZ", "/d", "N", "/f"}));
    if (managed.status != 0) {
      std::fprintf(stderr, "Could not set up the Wine prefix: %s\n", managed.err.c_str());
      return 1;
    }
    if (!kobanto::test::KeepWineDesktopUp()) {
      std::fprintf(stderr, "Could not start kobanto-probe stay\n");
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return RUN_ALL_TESTS();
}
