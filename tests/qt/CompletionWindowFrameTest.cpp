#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "Unit2/Thenkan.h"
#include "platform/Application.h"
#include "qt/CompletionWindow.h"
#include "qt/QtMessageLoop.h"

namespace kobanto {
namespace {

class NoReport : public ErrorReport {
 public:
  void Show(const std::string& message) override { ADD_FAILURE() << message; }
};

// openbox frames a window only after it is mapped, so its frame is unknown at the first show.
TEST(CompletionWindowFrameTest, IsLaidOutByItsOuterSizeOnceFramed) {
  NoReport report;
  qt::QtMessageLoop loop;
  Application app(report, loop);
  TForm* setting = nullptr;
  Thenkan henkan(
      app, setting, [] { return false; }, &qt::CompletionWindow::Make);
  auto& window = dynamic_cast<QWidget&>(henkan.Window());
  henkan.Window().ShowWindow();
  // Generous limits: the first show also builds the sandbox's font cache, which a busy machine
  // can slow down by seconds. A window mapped while openbox is still starting up can stay
  // unmapped; showing it once more then lets openbox take it.
  if (!QTest::qWaitForWindowExposed(&window, 15000)) {
    henkan.Window().HideWindow();
    henkan.Window().ShowWindow();
  }
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 45000));
  // Waits (without timing anything) until the frame is known and the window has settled.
  const bool framed = QTest::qWaitFor(
      [&] {
        return window.frameGeometry().size() != window.size() &&
               window.frameGeometry() == QRect(192, 107, 240, 55);
      },
      60000);
  EXPECT_TRUE(framed);
  EXPECT_NE(window.frameGeometry().size(), window.size()) << "openbox did not frame the window";
  EXPECT_EQ(window.frameGeometry(), QRect(192, 107, 240, 55));
  EXPECT_EQ(window.windowTitle(), "変換終了");
  henkan.Window().HideWindow();
}

}  // namespace
}  // namespace kobanto
