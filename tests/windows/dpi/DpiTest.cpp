// The windows at the display scale of the run (at-dpi.sh sets Wine's LogPixels and names it in
// KOBANTO_EXPECTED_DPI): the real Kobanto.exe's settings and completion windows, and the progress
// window in this process, which carries the programs' manifest and so sees the scale as they do.
// At 96 DPI every number is exactly the layout's; at another scale every control's rectangle is
// the layout's scaled within one pixel, every caption fits its control, and no two controls
// overlap.
#include <gtest/gtest.h>
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

#include <cstdlib>
#include <string>
#include <vector>

#include "Unit1/Tsetting.h"
#include "Unit1/TsettingLayout.h"
#include "Unit2/Progress.h"
#include "platform/Application.h"
#include "platform/CommandLine.h"
#include "platform/ErrorReport.h"
#include "platform/Text.h"
#include "tests/support/TempDir.h"
#include "tests/windows/settings_window/WindowDriver.h"
#include "win32/ProgressWindow.h"
#include "win32/SettingsLayout.h"
#include "win32/SettingsWindow.h"
#include "win32/Win32FolderChooser.h"

namespace kobanto::test {
namespace {

int ExpectedDpi() {
  const char* dpi = std::getenv("KOBANTO_EXPECTED_DPI");
  return dpi && *dpi ? std::atoi(dpi) : 96;
}

int Scaled(int value) { return ::MulDiv(value, ExpectedDpi(), 96); }
// Exact at 96 DPI; within a pixel of the exact scale otherwise.
int Tolerance() { return ExpectedDpi() == 96 ? 0 : 1; }

// A rectangle as left, top, width and height.
void ExpectScaled(const RECT& actual, const RECT& at96, bool sizeToo = true) {
  EXPECT_NEAR(actual.left, Scaled(at96.left), Tolerance());
  EXPECT_NEAR(actual.top, Scaled(at96.top), Tolerance());
  if (!sizeToo) return;
  EXPECT_NEAR(actual.right, Scaled(at96.right), Tolerance());
  EXPECT_NEAR(actual.bottom, Scaled(at96.bottom), Tolerance());
}

// The size of a caption in the program's font at the run's scale.
SIZE TextExtent(const std::wstring& text) {
  HFONT font = ::CreateFontW(-Scaled(12), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                             0, 0, 0, 0, L"ＭＳ Ｐゴシック");
  HDC dc = ::GetDC(nullptr);
  HGDIOBJ previous = ::SelectObject(dc, font);
  SIZE size{};
  ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  ::SelectObject(dc, previous);
  ::ReleaseDC(nullptr, dc);
  ::DeleteObject(font);
  return size;
}

struct Placed {
  std::string name;
  RECT place;  // left, top, width, height
};

// How many rows two controls share (0: none, or they do not meet at all).
int SharedRows(const RECT& a, const RECT& b) {
  const RECT ra{a.left, a.top, a.left + a.right, a.top + a.bottom};
  const RECT rb{b.left, b.top, b.left + b.right, b.top + b.bottom};
  RECT both{};
  if (!::IntersectRect(&both, &ra, &rb)) return 0;
  return both.bottom - both.top;
}

// Two controls that touch in the layout's own numbers, by one row: they may share that row
// scaled, and no more.
struct Touching {
  const char* first;
  const char* second;
};

void ExpectNoOverlap(const std::vector<Placed>& placed,
                     const std::vector<Touching>& touching = {}) {
  for (std::size_t i = 0; i < placed.size(); ++i) {
    for (std::size_t j = i + 1; j < placed.size(); ++j) {
      int allowed = 0;
      for (const Touching& t : touching) {
        if ((placed[i].name == t.first && placed[j].name == t.second) ||
            (placed[i].name == t.second && placed[j].name == t.first)) {
          allowed = Scaled(1) + Tolerance();
        }
      }
      EXPECT_LE(SharedRows(placed[i].place, placed[j].place), allowed)
          << placed[i].name << " overlaps " << placed[j].name;
    }
  }
}

RECT ClientPlace(HWND parent, HWND child) {
  RECT r{};
  ::GetWindowRect(child, &r);
  ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return RECT{r.left, r.top, r.right - r.left, r.bottom - r.top};
}

TEST(DpiTest, TheRunHasTheScaleItAskedFor) {
  HWND window = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  HDC screen = ::GetDC(nullptr);
  EXPECT_EQ(::GetDeviceCaps(screen, LOGPIXELSY), ExpectedDpi());
  ::ReleaseDC(nullptr, screen);
  using GetDpiForWindow = UINT(WINAPI*)(HWND);
  const auto getDpi = reinterpret_cast<GetDpiForWindow>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (getDpi) {
    EXPECT_EQ(static_cast<int>(getDpi(window)), ExpectedDpi());
  }
  ::DestroyWindow(window);
}

class DpiWindowTest : public TempDirTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(::CopyFileA(ProgramUnderTest().c_str(), Path("Kobanto.exe").c_str(), FALSE));
  }
};

// Check boxes and radio buttons draw their mark left of the caption.
constexpr int kMark = 16;

// Every control of the window's layout table (Unit1/TsettingLayout.h) at its place scaled.
TEST_F(DpiWindowTest, TheSettingsWindowIsTheLayoutScaled) {
  RunningProgram p(dir_.Path());
  ASSERT_TRUE(p.Window());
  const LayoutRect window = kSettingsWindow.place;
  RECT client{};
  ::GetClientRect(p.Window(), &client);
  EXPECT_NEAR(client.right, Scaled(window.width), Tolerance());
  EXPECT_NEAR(client.bottom, Scaled(window.height), Tolerance());
  RECT frame{};
  ::GetWindowRect(p.Window(), &frame);
  EXPECT_NEAR(frame.left, Scaled(window.left), Tolerance());
  EXPECT_NEAR(frame.top, Scaled(window.top), Tolerance());

  std::vector<Placed> placed;
  for (const ControlLayout& layout : kSettingsLayout) {
    SCOPED_TRACE(std::string(layout.name));
    const RECT place = p.Place(p.Item(layout.control));
    // A label takes the size of its caption: only its place is the layout's.
    const bool label = layout.kind == ControlKind::kLabel;
    ExpectScaled(place, win32::PlaceInWindow(layout), !label);
    const bool marked =
        layout.kind == ControlKind::kCheckBox || layout.kind == ControlKind::kRadioButton;
    const std::wstring caption = p.Text(layout.control);
    if (!layout.caption.empty() || label) {
      const SIZE extent = TextExtent(caption);
      EXPECT_LE(extent.cx + (marked ? Scaled(kMark) : 0), place.right)
          << "the caption does not fit";
      EXPECT_LE(extent.cy, place.bottom) << "the caption does not fit";
    }
    // The group box holds its controls: its frame is around them.
    if (layout.kind != ControlKind::kGroupBox) placed.push_back({std::string(layout.name), place});
  }
  // RadioButton1 (24 + 17) and TrackBar1 (40) share a row in the layout itself; Label6 takes its
  // caption's height, which with Wine's stand-in for the 12-pixel font is 13 (28 + 13 against
  // TrackBar1's 40).
  ExpectNoOverlap(placed, {{"RadioButton1", "TrackBar1"}, {"Label6", "TrackBar1"}});
  p.CloseBox();
  EXPECT_EQ(p.WaitForExit(), 0u);
}

TEST_F(DpiWindowTest, TheCompletionWindowIsItsPlaceAndSizeScaled) {
  RunningProgram p(dir_.Path(), false, "\"" + Path("missing.jpg") + "\"");
  HWND box = p.WaitForWindowOfClass(L"#32770");
  ASSERT_TRUE(box);
  ::PostMessageW(box, WM_COMMAND, IDOK, 0);
  HWND completion = p.WaitForWindowCaptioned(L"変換終了");
  ASSERT_TRUE(completion);
  RECT frame{};
  ::GetWindowRect(completion, &frame);
  ExpectScaled(RECT{frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top},
               RECT{192, 107, 240, 55});
  ::PostMessageW(completion, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(p.WaitForExit(), 0u);
}

TEST(DpiProgressTest, TheProgressWindowIsItsLayoutScaled) {
  win32::ProgressWindow window;
  window.ShowProgress(ProgressText{HostText("変換中"), "10 / 10", HostText("写真.jpg"), 10, 10});
  window.Pump();
  RECT client{};
  ::GetClientRect(window.Handle(), &client);
  EXPECT_NEAR(client.right, Scaled(320), Tolerance());
  EXPECT_NEAR(client.bottom, Scaled(84), Tolerance());
  HWND count = ::FindWindowExA(window.Handle(), nullptr, "STATIC", nullptr);
  HWND name = ::FindWindowExA(window.Handle(), count, "STATIC", nullptr);
  HWND bar = ::FindWindowExA(window.Handle(), nullptr, PROGRESS_CLASSA, nullptr);
  ASSERT_TRUE(count && name && bar);
  const std::vector<Placed> placed{{"count", ClientPlace(window.Handle(), count)},
                                   {"name", ClientPlace(window.Handle(), name)},
                                   {"bar", ClientPlace(window.Handle(), bar)}};
  ExpectScaled(placed[0].place, RECT{12, 10, 296, 16});
  ExpectScaled(placed[1].place, RECT{12, 30, 296, 16});
  ExpectScaled(placed[2].place, RECT{12, 54, 296, 18});
  const SIZE extent = TextExtent(L"10 / 10");
  EXPECT_LE(extent.cx, placed[0].place.right);
  EXPECT_LE(extent.cy, placed[0].place.bottom);
  ExpectNoOverlap(placed);
  window.CloseProgress();
}

}  // namespace
}  // namespace kobanto::test

namespace kobanto::test {
namespace {

class NoReport : public ErrorReport {
 public:
  void Show(const std::string&) override {}
};

class NoLoop : public MessageLoop {
 public:
  int Run() override { return 0; }
  void PostQuit(int) override {}
};

// The height of the font a control draws with, in pixels (its cell height less the leading).
int FontHeight(HWND control) {
  auto font = reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
  LOGFONTW logical{};
  ::GetObjectW(font, sizeof logical, &logical);
  return logical.lfHeight < 0 ? -logical.lfHeight : logical.lfHeight;
}

// A window moved to a monitor of another scale: the system sends WM_DPICHANGED with the new DPI
// and the rectangle it suggests; the window takes that rectangle and lays its controls out at the
// new scale. (Wine has one scale for every monitor, so the message is sent here as the system
// would.)
constexpr int kOtherDpi = 168;  // 175 %
int AtOther(int value) { return ::MulDiv(value, kOtherDpi, 96); }

void SendDpiChanged(HWND window, RECT suggested) {
  ::SendMessageW(window, 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(kOtherDpi, kOtherDpi),
                 reinterpret_cast<LPARAM>(&suggested));
}

class DpiChangeTest : public TempDirTest {};

TEST_F(DpiChangeTest, TheSettingsWindowLaysItselfOutAgain) {
  NoReport report;
  NoLoop loop;
  Application app(report, loop);
  win32::Win32FolderChooser chooser;
  const CommandLine commandLine = CommandLine::FromWindows("Kobanto.exe");
  TForm* reference = nullptr;
  Tsetting& form = static_cast<Tsetting&>(app.CreateForm(
      reference, std::make_unique<Tsetting>(app, TsettingContext{commandLine, Folder(), chooser},
                                            win32::SettingsWindow::Factory(chooser))));
  auto* view = dynamic_cast<win32::SettingsWindow*>(&form.View());
  ASSERT_TRUE(view);
  const RECT suggested{40, 30, 40 + AtOther(380), 30 + AtOther(250)};
  SendDpiChanged(view->Handle(), suggested);

  RECT frame{};
  ::GetWindowRect(view->Handle(), &frame);
  EXPECT_EQ(frame.left, suggested.left);
  EXPECT_EQ(frame.top, suggested.top);
  EXPECT_EQ(view->WindowDpi(), kOtherDpi);
  for (const ControlLayout& layout : kSettingsLayout) {
    SCOPED_TRACE(std::string(layout.name));
    const RECT place = ClientPlace(view->Handle(), view->ControlHandle(layout.control));
    const RECT at96 = win32::PlaceInWindow(layout);
    EXPECT_NEAR(place.left, AtOther(at96.left), 1);
    EXPECT_NEAR(place.top, AtOther(at96.top), 1);
    if (layout.kind != ControlKind::kLabel) {
      EXPECT_NEAR(place.right, AtOther(at96.right), 1);
      EXPECT_NEAR(place.bottom, AtOther(at96.bottom), 1);
    }
    // A track bar keeps no font: it shows no text.
    if (layout.kind != ControlKind::kTrackBar) {
      EXPECT_EQ(FontHeight(view->ControlHandle(layout.control)), AtOther(12));
    }
  }
}

TEST(DpiChangeProgressTest, TheProgressWindowLaysItselfOutAgain) {
  win32::ProgressWindow window;
  window.ShowProgress(ProgressText{HostText("変換中"), "1 / 2", HostText("a.jpg"), 1, 2});
  const RECT suggested{10, 20, 10 + AtOther(330), 20 + AtOther(120)};
  SendDpiChanged(window.Handle(), suggested);
  RECT frame{};
  ::GetWindowRect(window.Handle(), &frame);
  EXPECT_TRUE(::EqualRect(&frame, &suggested));
  HWND bar = ::FindWindowExA(window.Handle(), nullptr, PROGRESS_CLASSA, nullptr);
  const RECT place = ClientPlace(window.Handle(), bar);
  EXPECT_NEAR(place.top, AtOther(54), 1);
  EXPECT_NEAR(place.right, AtOther(296), 1);
  HWND count = ::FindWindowExA(window.Handle(), nullptr, "STATIC", nullptr);
  EXPECT_EQ(FontHeight(count), AtOther(12));
  window.CloseProgress();
}

}  // namespace
}  // namespace kobanto::test
