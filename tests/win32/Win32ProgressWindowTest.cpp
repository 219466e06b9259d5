// The Win32 progress window under Wine, on the test run's private display: its texts and bar, the
// close box that is not there, and a long batch run through it.
#include <gtest/gtest.h>
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

#include <atomic>
#include <string>

#include "Unit2/Progress.h"
#include "platform/Text.h"
#include "win32/ProgressWindow.h"

namespace kobanto {
namespace {

std::string TextOf(HWND window) {
  char text[512] = {};
  ::GetWindowTextA(window, text, sizeof text);
  return text;
}

// The window's controls, in the order they were made: the count, the file name, the bar.
struct Controls {
  HWND count, name, bar;
};

Controls ControlsOf(HWND window) {
  HWND count = ::FindWindowExA(window, nullptr, "STATIC", nullptr);
  HWND name = ::FindWindowExA(window, count, "STATIC", nullptr);
  HWND bar = ::FindWindowExA(window, nullptr, PROGRESS_CLASSA, nullptr);
  return {count, name, bar};
}

TEST(Win32ProgressWindowTest, ShowsTheTextsAndClosesOnlyWhenTheBatchEnds) {
  win32::ProgressWindow window;
  window.ShowProgress(ProgressText{HostText("変換中"), "3 / 10", HostText("写真 4.jpg"), 3, 10});
  window.Pump();
  const Controls controls = ControlsOf(window.Handle());
  ASSERT_NE(controls.bar, nullptr);
  EXPECT_TRUE(::IsWindowVisible(window.Handle()));
  EXPECT_EQ(TextOf(window.Handle()), HostText("変換中"));
  EXPECT_EQ(TextOf(controls.count), "3 / 10");
  EXPECT_EQ(TextOf(controls.name), HostText("写真 4.jpg"));
  EXPECT_EQ(::SendMessageA(controls.bar, PBM_GETPOS, 0, 0), 3);
  EXPECT_EQ(::SendMessageA(controls.bar, PBM_GETRANGE, FALSE, 0), 10);
  // No close box, and a close request (Alt+F4) is refused: the batch cannot stop halfway.
  EXPECT_EQ(::GetWindowLongA(window.Handle(), GWL_STYLE) & WS_SYSMENU, 0);
  ::SendMessageA(window.Handle(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(::IsWindowVisible(window.Handle()));
  window.CloseProgress();
  EXPECT_FALSE(::IsWindowVisible(window.Handle()));
}

TEST(Win32ProgressWindowTest, ALongBatchShowsTheWindowUntilItEnds) {
  std::atomic<HWND> shown = nullptr;
  HWND made = nullptr;
  const bool result = RunWithProgress(
      [&](BatchProgress* progress) {
        progress->Reached(1, 2, HostText("b.jpg"));
        // Held until the window is up on the other thread.
        for (int i = 0; i < 1000 && !shown; ++i) ::Sleep(10);
        return shown != nullptr;
      },
      [&]() -> std::unique_ptr<ProgressView> {
        auto window = std::make_unique<win32::ProgressWindow>();
        made = window->Handle();
        struct Watched : ProgressView {
          Watched(std::unique_ptr<win32::ProgressWindow> w, std::atomic<HWND>& s)
              : window(std::move(w)), shown(s) {}
          void ShowProgress(const ProgressText& text) override {
            window->ShowProgress(text);
            if (::IsWindowVisible(window->Handle()) &&
                TextOf(ControlsOf(window->Handle()).count) == "1 / 2") {
              shown = window->Handle();
            }
          }
          void Pump() override { window->Pump(); }
          void CloseProgress() override { window->CloseProgress(); }
          std::unique_ptr<win32::ProgressWindow> window;
          std::atomic<HWND>& shown;
        };
        return std::make_unique<Watched>(std::move(window), shown);
      },
      std::chrono::milliseconds(0));
  EXPECT_TRUE(result);
  EXPECT_EQ(shown.load(), made);
  EXPECT_FALSE(::IsWindow(made));  // destroyed with the view once the batch ended
}

}  // namespace
}  // namespace kobanto
