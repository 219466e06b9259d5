/*
 * Runs the Qt window tests under one shared setup for the whole program run. A global test
 * environment points HOME and the XDG folders into a temporary folder and starts a private X
 * server. It then points DISPLAY at that server, forces the xcb platform and creates the one
 * QApplication. TearDown destroys these in reverse order.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <cstdlib>
#include <memory>

#include "tests/support/TempDir.h"
#include "tests/support/XServer.h"

namespace {

// Per test program run: a private X server with openbox, and the QApplication on it through the
// xcb platform, with HOME and the XDG folders in a temporary folder.
class XcbEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    sandbox_ = std::make_unique<kobanto::test::TempDir>();
    ::mkdir((*sandbox_ / "runtime").c_str(), 0700);
    ::setenv("HOME", sandbox_->Path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (*sandbox_ / "config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (*sandbox_ / "cache").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (*sandbox_ / "data").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (*sandbox_ / "runtime").c_str(), 1);
    // DISPLAY is set from this server only after it exists, and the QApplication below is created
    // after that, so Qt connects to it.
    server_ = std::make_unique<kobanto::test::XServer>(24, true);
    ::setenv("DISPLAY", server_->Display().c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    // Qt keeps referring to argc and argv, so they are members that live as long as the
    // application.
    application_ = std::make_unique<QApplication>(argc_, argv_);
    // Tests close windows without the whole application quitting.
    application_->setQuitOnLastWindowClosed(false);
  }
  void TearDown() override {
    // The application goes before the server it is connected to, and the folders it used go last.
    application_.reset();
    server_.reset();
    sandbox_.reset();
  }

 private:
  int argc_ = 1;
  // "wm_test" is seven characters plus the terminating null, which fills all eight bytes.
  char name_[8] = "wm_test";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<kobanto::test::TempDir> sandbox_;
  std::unique_ptr<kobanto::test::XServer> server_;
  std::unique_ptr<QApplication> application_;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new XcbEnvironment);
  return RUN_ALL_TESTS();
}
