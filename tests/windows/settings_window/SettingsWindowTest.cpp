// The real Kobanto.exe under Wine with code page 932, its settings window found by its caption
// and driven with window messages: what it writes into kobanto.ini, byte for byte, and what its
// controls show and do.
#include <gtest/gtest.h>
#include <shlobj.h>
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "Unit1/TsettingLayout.h"
#include "platform/Text.h"
#include "tests/support/ModeFlagCases.h"
#include "tests/support/TempDir.h"
#include "tests/windows/settings_window/WindowDriver.h"

namespace kobanto::test {
namespace {

// Section and key names as the settings file holds them (code page 932), written with \x escapes
// so that the test states the bytes rather than trusting a conversion.
constexpr char kImage[] = "[\x8F\x6B\x8F\xAC\x8C\xE3\x89\xE6\x91\x9C]";
constexpr char kOptions[] = "[\x90\xDD\x92\xE8]";
constexpr char kPercentMode[] = "\x81\x93\x8E\x77\x92\xE8";
constexpr char kPixelMode[] = "Pixel\x8E\x77\x92\xE8";
constexpr char kPercentValue[] = "\x81\x93\x8E\x77\x92\xE8\x92\x6C";
constexpr char kWidth[] = "\x95\x9D";
constexpr char kHeight[] = "\x8D\x82\x82\xB3";
constexpr char kQuality[] = "\x88\xB3\x8F\x6B\x97\xA6";
constexpr char kSaveFolder[] = "\x95\xDB\x91\xB6\x90\xE6\x83\x74\x83\x48\x83\x8B\x83\x5F";
constexpr char kAttachMail[] = "\x83\x81\x81\x5B\x83\x8B\x82\xC9\x93\x59\x95\x74";

std::string DocumentsFolder() {
  char path[MAX_PATH] = {};
  ::SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path);
  return path;
}

std::wstring Wide(const std::string& ansi) {
  wchar_t text[MAX_PATH * 2] = {};
  ::MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, text, MAX_PATH * 2);
  return text;
}

// A settings file as lines of "name=value" under the two sections, each line ending in CRLF.
std::string File(const std::string& percentMode, const std::string& pixelMode,
                 const std::string& percentValue, const std::string& width,
                 const std::string& height, const std::string& quality, const std::string& folder,
                 const std::string& mail) {
  return std::string(kImage) + "\r\n" + kPercentMode + "=" + percentMode + "\r\n" + kPixelMode +
         "=" + pixelMode + "\r\n" + kPercentValue + "=" + percentValue + "\r\n" + kWidth + "=" +
         width + "\r\n" + kHeight + "=" + height + "\r\n" + kQuality + "=" + quality + "\r\n" +
         kSaveFolder + "=" + folder + "\r\n" + kOptions + "\r\n" + kAttachMail + "=" + mail +
         "\r\n";
}

class SettingsWindowTest : public TempDirTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(::CopyFileA(ProgramUnderTest().c_str(), Path("Kobanto.exe").c_str(), FALSE))
        << ProgramUnderTest();
  }

  std::string Ini() const { return Path("kobanto.ini"); }
  std::string Stored() const { return ReadText(Ini()); }
  RunningProgram& Start(bool waitForWindow = true) {
    program_ = std::make_unique<RunningProgram>(dir_.Path(), waitForWindow);
    return *program_;
  }

  std::unique_ptr<RunningProgram> program_;
};

TEST_F(SettingsWindowTest, FirstStartWritesTheEightKeysAndShowsTheInitialStates) {
  RunningProgram& p = Start();
  const std::string documents = DocumentsFolder();
  EXPECT_EQ(Stored(), File("1", "0", "30", "480", "360", "55", documents, "0"));

  EXPECT_TRUE(p.Checked(Control::RadioButton1));
  EXPECT_FALSE(p.Checked(Control::RadioButton2));
  EXPECT_TRUE(p.Enabled(Control::TrackBar1));
  EXPECT_EQ(p.Position(Control::TrackBar1), 30);
  EXPECT_EQ(p.Text(Control::Label6), L"30%");
  EXPECT_EQ(p.Text(Control::SpinEditWidth), L"480");
  EXPECT_EQ(p.Text(Control::SpinEditHeight), L"360");
  EXPECT_FALSE(p.Enabled(Control::SpinEditWidth));
  EXPECT_FALSE(p.Enabled(Control::SpinEditHeight));
  EXPECT_EQ(p.Position(Control::TrackBarCompress), 55);
  EXPECT_EQ(p.Text(Control::Label5), L"55%");
  EXPECT_EQ(p.Text(Control::Edit1), Wide(documents));
  EXPECT_FALSE(p.Checked(Control::CheckBox1));
  EXPECT_EQ(p.Focus(), p.Item(Control::ok));

  // The close box ends the program and writes nothing.
  const std::string before = Stored();
  p.SetText(Control::SpinEditWidth, L"800");
  p.CloseBox();
  EXPECT_EQ(p.WaitForExit(), 0u);
  EXPECT_EQ(Stored(), before);
}

// The window of the layout table (Unit1/TsettingLayout.h): the client area, and every control at
// its place with its caption.
TEST_F(SettingsWindowTest, EveryControlSitsWhereTheLayoutPutsIt) {
  RunningProgram& p = Start();
  RECT client{};
  ::GetClientRect(p.Window(), &client);
  EXPECT_EQ(client.right, kSettingsWindow.place.width);
  EXPECT_EQ(client.bottom, kSettingsWindow.place.height);
  POINT origin{0, 0};
  ::ClientToScreen(p.Window(), &origin);
  RECT frame{};
  ::GetWindowRect(p.Window(), &frame);
  EXPECT_EQ(frame.left, kSettingsWindow.place.left);
  EXPECT_EQ(frame.top, kSettingsWindow.place.top);
  EXPECT_FALSE(::GetWindowLongW(p.Window(), GWL_STYLE) &
               (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));

  // Places in the window's client area; a group box's controls are offset by its own place.
  const LayoutRect group = LayoutOf(Control::GroupBox1).bounds;
  for (const ControlLayout& row : kSettingsLayout) {
    SCOPED_TRACE(row.name);
    const RECT place = p.Place(p.Item(row.control));
    EXPECT_EQ(place.left, row.bounds.left + (row.inGroup ? group.left : 0));
    EXPECT_EQ(place.top, row.bounds.top + (row.inGroup ? group.top : 0));
    if (row.kind != ControlKind::kLabel) {
      EXPECT_EQ(place.right, row.bounds.width);
      EXPECT_EQ(place.bottom, row.bounds.height);
    } else {
      // Labels take the size of their text: one line of the 12-pixel font (13 with the stand-in
      // font Wine uses for it).
      EXPECT_GT(place.right, 0);
      EXPECT_GE(place.bottom, 12);
      EXPECT_LE(place.bottom, 13);
    }
    // The captions, and the percentages the labels show at first.
    if (!row.caption.empty() || row.kind == ControlKind::kLabel) {
      EXPECT_EQ(p.Text(row.control), Wide(HostText(InitialText(row))));
    }
  }
  // A spin edit is a box of 49 x 21 with its up-down inside, at the right.
  for (const auto& [control, left] :
       {std::pair{Control::SpinEditWidth, 52}, std::pair{Control::SpinEditHeight, 132}}) {
    const RECT edit = p.Place(p.Item(control));
    EXPECT_EQ(edit.left, left);
    EXPECT_EQ(edit.top, 104);
    EXPECT_EQ(edit.right, 49);
    EXPECT_EQ(edit.bottom, 21);
    const RECT upDown = p.Place(::GetWindow(p.Item(control), GW_CHILD));
    EXPECT_GT(upDown.left, edit.left + 24);
    EXPECT_LE(upDown.left + upDown.right, edit.left + 49);
  }
  // Ticks every 10 from 0 to 100: 9 between the two ends.
  for (Control bar : {Control::TrackBar1, Control::TrackBarCompress}) {
    EXPECT_EQ(::SendMessageW(p.Item(bar), TBM_GETRANGEMIN, 0, 0), RangeOf(bar).minimum);
    EXPECT_EQ(::SendMessageW(p.Item(bar), TBM_GETRANGEMAX, 0, 0), RangeOf(bar).maximum);
    EXPECT_EQ(RangeOf(bar).minimum, 0);
    EXPECT_EQ(RangeOf(bar).maximum, 100);
    EXPECT_EQ(::SendMessageW(p.Item(bar), TBM_GETNUMTICS, 0, 0), 11);
    EXPECT_EQ(::SendMessageW(p.Item(bar), TBM_GETTHUMBLENGTH, 0, 0), 20);
  }
}

// The two mode flags as loaded, and what OK writes back without a click on the radio buttons.
TEST_F(SettingsWindowTest, ModeFlagsDecideTheRadioButtonsAndOkKeepsThem) {
  for (const test::ModeFlagCase& row : test::kModeFlagCases) {
    SCOPED_TRACE(std::string(row.percentMode) + row.pixelMode);
    WriteText(Ini(), File(row.percentMode, row.pixelMode, "30", "480", "360", "55", "C:\\", "0"));
    RunningProgram& p = Start();
    EXPECT_EQ(p.Checked(Control::RadioButton1), row.radio1);
    EXPECT_EQ(p.Checked(Control::RadioButton2), row.radio2);
    EXPECT_EQ(p.Enabled(Control::TrackBar1), row.radio1);
    EXPECT_EQ(p.Enabled(Control::SpinEditWidth), row.radio2);
    EXPECT_EQ(p.Enabled(Control::SpinEditHeight), row.radio2);
    p.Click(Control::ok);
    EXPECT_EQ(p.WaitForExit(), 0u);
    EXPECT_EQ(Stored(), File(row.radio1 ? "1" : "0", row.radio2 ? "1" : "0", "30", "480", "360",
                             "55", "C:\\", "0"));
  }
}

TEST_F(SettingsWindowTest, RadioClicksOnlyCheckAndSwitchTheSizeControls) {
  RunningProgram& p = Start();
  p.Click(Control::RadioButton2);
  EXPECT_FALSE(p.Checked(Control::RadioButton1));
  EXPECT_TRUE(p.Checked(Control::RadioButton2));
  EXPECT_FALSE(p.Enabled(Control::TrackBar1));
  EXPECT_TRUE(p.Enabled(Control::SpinEditWidth));
  EXPECT_TRUE(p.Enabled(Control::SpinEditHeight));
  // A click on the checked button changes nothing.
  p.Click(Control::RadioButton2);
  EXPECT_TRUE(p.Checked(Control::RadioButton2));
  EXPECT_TRUE(p.Enabled(Control::SpinEditWidth));
  p.Click(Control::RadioButton1);
  EXPECT_TRUE(p.Checked(Control::RadioButton1));
  EXPECT_FALSE(p.Checked(Control::RadioButton2));
  EXPECT_TRUE(p.Enabled(Control::TrackBar1));
  EXPECT_FALSE(p.Enabled(Control::SpinEditWidth));
}

// Numbers outside the controls' ranges are limited on loading and on OK; a box that holds no
// number writes the minimum and keeps its text.
TEST_F(SettingsWindowTest, OkWritesValuesLimitedToTheControls) {
  const struct {
    const char *percentValue, *width, *height, *quality;
    const wchar_t* typedWidth;
    const char *writtenPercent, *writtenWidth, *writtenHeight, *writtenQuality;
  } cases[] = {
      {"150", "5000", "360", "-5", nullptr, "100", "1600", "360", "0"},
      {"30", "480", "360", "55", L"1.5", "30", "30", "360", "55"},
      {"30", "480", "360", "55", L"", "30", "30", "360", "55"},
      {"30", "480", "360", "55", L"9999", "30", "1600", "360", "55"},
      {"30", "480", "360", "55", L"-7", "30", "30", "360", "55"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    WriteText(Ini(), File("0", "1", c.percentValue, c.width, c.height, c.quality, "C:\\", "1"));
    RunningProgram& p = Start();
    if (c.typedWidth) p.SetText(Control::SpinEditWidth, c.typedWidth);
    p.Click(Control::ok);
    EXPECT_EQ(p.WaitForExit(), 0u);
    EXPECT_EQ(Stored(), File("0", "1", c.writtenPercent, c.writtenWidth, c.writtenHeight,
                             c.writtenQuality, "C:\\", "1"));
  }
}

TEST_F(SettingsWindowTest, LoadedValuesShowLimitedWithTheirLabels) {
  WriteText(Ini(), File("1", "0", "150", "5000", "12", "-5", "D:\\\x8E\xCA\x90\x5E", "2"));
  RunningProgram& p = Start();
  EXPECT_EQ(p.Position(Control::TrackBar1), 100);
  EXPECT_EQ(p.Text(Control::Label6), L"100%");
  EXPECT_EQ(p.Position(Control::TrackBarCompress), 0);
  EXPECT_EQ(p.Text(Control::Label5), L"0%");
  EXPECT_EQ(p.Text(Control::SpinEditWidth), L"1600");
  EXPECT_EQ(p.Text(Control::SpinEditHeight), L"30");
  EXPECT_EQ(p.Text(Control::Edit1), L"D:\\写真");
  EXPECT_TRUE(p.Checked(Control::CheckBox1));
}

// Arrow keys move a bar by 1, Page keys by 10, and the label follows every move.
TEST_F(SettingsWindowTest, TrackBarKeysMoveTheBarAndItsLabel) {
  RunningProgram& p = Start();
  const struct {
    Control bar, label;
    WPARAM key;
    int position;
    const wchar_t* text;
  } steps[] = {
      {Control::TrackBar1, Control::Label6, VK_RIGHT, 31, L"31%"},
      {Control::TrackBar1, Control::Label6, VK_NEXT, 41, L"41%"},
      {Control::TrackBar1, Control::Label6, VK_PRIOR, 31, L"31%"},
      {Control::TrackBar1, Control::Label6, VK_LEFT, 30, L"30%"},
      {Control::TrackBar1, Control::Label6, VK_HOME, 0, L"0%"},
      {Control::TrackBarCompress, Control::Label5, VK_END, 100, L"100%"},
      {Control::TrackBarCompress, Control::Label5, VK_UP, 99, L"99%"},
  };
  for (const auto& s : steps) {
    p.Key(p.Item(s.bar), s.key);
    EXPECT_EQ(p.Position(s.bar), s.position);
    EXPECT_EQ(p.Text(s.label), s.text);
  }
  // A click beside the thumb, on the side of 100, moves it by 10.
  HWND compress = p.Item(Control::TrackBarCompress);
  p.Key(compress, VK_HOME);
  RECT client{};
  ::GetClientRect(compress, &client);
  const LPARAM beside = MAKELPARAM(client.right - 10, client.bottom / 3);
  ::SendMessageW(compress, WM_LBUTTONDOWN, MK_LBUTTON, beside);
  ::SendMessageW(compress, WM_LBUTTONUP, 0, beside);
  EXPECT_EQ(p.Position(Control::TrackBarCompress), 10);
  EXPECT_EQ(p.Text(Control::Label5), L"10%");
  // A drag: the thumb is moved and the bar reports it.
  HWND bar = p.Item(Control::TrackBarCompress);
  ::SendMessageW(bar, TBM_SETPOS, TRUE, 73);
  ::SendMessageW(p.Window(), WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 73),
                 reinterpret_cast<LPARAM>(bar));
  EXPECT_EQ(p.Text(Control::Label5), L"73%");
  p.Click(Control::ok);
  EXPECT_EQ(p.WaitForExit(), 0u);
  EXPECT_EQ(Stored(), File("1", "0", "0", "480", "360", "73", DocumentsFolder(), "0"));
}

// The spin edit: Up and Down step by 1 within the range, the page keys and the wheel without the
// focus do nothing, four characters at most, and leaving the box limits a number outside the range.
TEST_F(SettingsWindowTest, SpinEditsStepByOneWithinTheirRange) {
  WriteText(Ini(), File("0", "1", "30", "1599", "31", "55", "C:\\", "0"));
  RunningProgram& p = Start();
  HWND width = p.Item(Control::SpinEditWidth);
  HWND height = p.Item(Control::SpinEditHeight);
  const struct {
    HWND box;
    WPARAM key;
    const wchar_t* text;
  } keys[] = {
      {width, VK_UP, L"1600"},   {width, VK_UP, L"1600"},   {width, VK_PRIOR, L"1600"},
      {width, VK_NEXT, L"1600"}, {width, VK_DOWN, L"1599"}, {height, VK_DOWN, L"30"},
      {height, VK_DOWN, L"30"},  {height, VK_UP, L"31"},
  };
  for (const auto& k : keys) {
    p.Key(k.box, k.key);
    wchar_t text[16] = {};
    ::SendMessageW(k.box, WM_GETTEXT, 16, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, k.text);
  }
  // The up-down buttons: a click on the upper half steps up.
  HWND upDown = ::GetWindow(width, GW_CHILD);
  ::SendMessageW(upDown, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  ::SendMessageW(upDown, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  EXPECT_EQ(p.Text(Control::SpinEditWidth), L"1600");
  // The wheel over a box without the focus changes nothing.
  ::SendMessageW(height, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
  EXPECT_EQ(p.Text(Control::SpinEditHeight), L"31");
  EXPECT_EQ(::SendMessageW(width, EM_GETLIMITTEXT, 0, 0), 4);
}

// Four digits fit in each spin edit's text area, in the window's font.
TEST_F(SettingsWindowTest, FourDigitsAreReadableInTheSpinEdits) {
  RunningProgram& p = Start();
  LOGFONTW font{};
  font.lfHeight = -12;
  font.lfCharSet = SHIFTJIS_CHARSET;
  lstrcpynW(font.lfFaceName, L"ＭＳ Ｐゴシック", LF_FACESIZE);
  HFONT handle = ::CreateFontIndirectW(&font);
  HDC dc = ::GetDC(nullptr);
  HGDIOBJ previous = ::SelectObject(dc, handle);
  SIZE digits{};
  ::GetTextExtentPoint32W(dc, L"1600", 4, &digits);
  ::SelectObject(dc, previous);
  ::ReleaseDC(nullptr, dc);
  ::DeleteObject(handle);
  for (Control box : {Control::SpinEditWidth, Control::SpinEditHeight}) {
    RECT text{};
    ::SendMessageW(p.Item(box), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
    EXPECT_GE(text.right - text.left, digits.cx) << "the digits need " << digits.cx;
  }
}

TEST_F(SettingsWindowTest, LeavingASpinEditLimitsItsNumber) {
  WriteText(Ini(), File("0", "1", "30", "480", "360", "55", "C:\\", "0"));
  RunningProgram& p = Start();
  p.SetText(Control::SpinEditHeight, L"2000");
  p.SetText(Control::SpinEditWidth, L"1.5");
  // Tab from OK through the window: TrackBarCompress, Edit1, 参照, the check box, the checked
  // radio button, then the two spin edits; leaving each one applies its rule.
  const Control order[] = {Control::TrackBarCompress, Control::Edit1,        Control::sansyou1,
                           Control::CheckBox1,        Control::RadioButton2, Control::SpinEditWidth,
                           Control::SpinEditHeight,   Control::Button1,      Control::ok};
  // TrackBar1 is disabled in pixel mode, and skipped.
  for (Control next : order) {
    p.LoopKey(p.Focus(), VK_TAB);
    EXPECT_EQ(p.Focus(), p.Item(next)) << static_cast<int>(next);
    if (p.Focus() != p.Item(next)) break;
  }
  EXPECT_EQ(p.Text(Control::SpinEditHeight), L"1200");
  EXPECT_EQ(p.Text(Control::SpinEditWidth), L"1.5");
}

// Tab follows the layout's order from OK; Enter in the edit box and Esc do nothing; Enter on a
// button presses it.
TEST_F(SettingsWindowTest, TabOrderEnterAndEsc) {
  RunningProgram& p = Start();
  const std::string before = Stored();
  const Control order[] = {Control::TrackBarCompress, Control::Edit1,        Control::sansyou1,
                           Control::CheckBox1,        Control::RadioButton1, Control::TrackBar1,
                           Control::Button1};
  for (Control next : order) {
    p.LoopKey(p.Focus(), VK_TAB);
    ASSERT_EQ(p.Focus(), p.Item(next)) << static_cast<int>(next);
    if (next == Control::Edit1) {
      p.LoopKey(p.Focus(), VK_RETURN);
      p.LoopKey(p.Focus(), VK_ESCAPE);
      EXPECT_TRUE(p.Running());
      EXPECT_EQ(p.Focus(), p.Item(Control::Edit1));
    }
  }
  p.LoopKey(p.Focus(), VK_RETURN);
  EXPECT_EQ(p.WaitForExit(), 0u);
  EXPECT_EQ(Stored(), before);
}

// The arrow keys move between the two radio buttons, and the one reached is checked.
TEST_F(SettingsWindowTest, ArrowKeysMoveBetweenTheRadioButtons) {
  RunningProgram& p = Start();
  for (int tab = 0; tab < 5; ++tab) p.LoopKey(p.Focus(), VK_TAB);
  ASSERT_EQ(p.Focus(), p.Item(Control::RadioButton1));
  p.LoopKey(p.Focus(), VK_DOWN);
  EXPECT_EQ(p.Focus(), p.Item(Control::RadioButton2));
  EXPECT_TRUE(p.Checked(Control::RadioButton2));
  EXPECT_FALSE(p.Checked(Control::RadioButton1));
  EXPECT_TRUE(p.Enabled(Control::SpinEditWidth));
  p.LoopKey(p.Focus(), VK_UP);
  EXPECT_EQ(p.Focus(), p.Item(Control::RadioButton1));
  EXPECT_TRUE(p.Checked(Control::RadioButton1));
  EXPECT_FALSE(p.Enabled(Control::SpinEditWidth));
  EXPECT_TRUE(p.Enabled(Control::TrackBar1));
}

TEST_F(SettingsWindowTest, CancelWritesNothing) {
  WriteText(Ini(), File("1", "0", "30", "480", "360", "55", "C:\\", "0"));
  const std::string before = Stored();
  RunningProgram& p = Start();
  p.Click(Control::RadioButton2);
  p.SetText(Control::SpinEditWidth, L"800");
  p.Click(Control::Button1);
  EXPECT_EQ(p.WaitForExit(), 0u);
  EXPECT_EQ(Stored(), before);
}

TEST_F(SettingsWindowTest, OkKeepsUnknownKeysAndSections) {
  const std::string extra = std::string("; a comment\r\n[Other]\r\nkey=value\r\n");
  WriteText(Ini(),
            extra + File("1", "0", "30", "480", "360", "55", "C:\\", "0") + "[Tail]\r\nx=1\r\n");
  // An unknown key inside a known section stays too.
  RunningProgram& p = Start();
  p.Click(Control::CheckBox1);
  p.Click(Control::ok);
  EXPECT_EQ(p.WaitForExit(), 0u);
  EXPECT_EQ(Stored(),
            extra + File("1", "0", "30", "480", "360", "55", "C:\\", "1") + "[Tail]\r\nx=1\r\n");
}

// The message box the program shows, read back: its caption and its text.
struct MessageBoxSeen {
  std::wstring caption;
  std::wstring text;
};
MessageBoxSeen ReadAndConfirmMessageBox(const RunningProgram& p) {
  HWND box = p.WaitForWindowOfClass(L"#32770");
  if (!box) return {};
  MessageBoxSeen seen;
  wchar_t caption[256] = {};
  ::GetWindowTextW(box, caption, 256);
  seen.caption = caption;
  // The box breaks long lines of its own accord; the text is compared without them.
  for (const std::wstring& text : RunningProgram::StaticTexts(box)) {
    for (wchar_t c : text) {
      if (c != L'\r' && c != L'\n') seen.text += c;
    }
  }
  ::PostMessageW(box, WM_COMMAND, IDOK, 0);
  return seen;
}

// A settings file another program holds open without sharing cannot be written: OK reports it
// and the window stays with the user's values. (Wine runs the tests as the build's user, who may
// be root: a read-only attribute would not stop root's writes, a sharing lock does.)
TEST_F(SettingsWindowTest, AFileThatCannotBeWrittenIsReportedAndTheWindowKeepsTheValues) {
  WriteText(Ini(), File("1", "0", "30", "480", "360", "55", "C:\\", "0"));
  const std::string before = Stored();
  RunningProgram& p = Start();
  HANDLE lock = ::CreateFileA(Ini().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  p.Click(Control::RadioButton2);
  p.SetText(Control::SpinEditWidth, L"800");
  p.PostClick(Control::ok);
  const MessageBoxSeen seen = ReadAndConfirmMessageBox(p);
  EXPECT_EQ(seen.caption, L"Kobanto");
  EXPECT_EQ(seen.text, Wide(Ini()) + L" に書き込めません.");
  EXPECT_TRUE(p.Running());
  EXPECT_TRUE(p.Checked(Control::RadioButton2));
  EXPECT_EQ(p.Text(Control::SpinEditWidth), L"800");
  ::CloseHandle(lock);
  EXPECT_EQ(Stored(), before);
  p.Click(Control::Button1);
  EXPECT_EQ(p.WaitForExit(), 0u);
}

// A folder named kobanto.ini in the executable folder refuses the file: the first start reports
// it before the window opens, the window shows its initial values, and OK reports it again.
TEST_F(SettingsWindowTest, AFolderThatRefusesTheFileIsReportedAtStartAndOnOk) {
  ASSERT_TRUE(::CreateDirectoryA(Ini().c_str(), nullptr));
  RunningProgram& p = Start(false);
  // The report comes before the settings window.
  const MessageBoxSeen seen = ReadAndConfirmMessageBox(p);
  EXPECT_EQ(seen.caption, L"Kobanto");
  EXPECT_EQ(seen.text, Wide(Ini()) + L" に書き込めません.");
  ASSERT_TRUE(p.WaitForWindow());
  EXPECT_TRUE(p.Checked(Control::RadioButton1));
  EXPECT_EQ(p.Text(Control::SpinEditWidth), L"480");
  EXPECT_EQ(p.Text(Control::Edit1), Wide(DocumentsFolder()));
  p.PostClick(Control::ok);
  EXPECT_EQ(ReadAndConfirmMessageBox(p).text, Wide(Ini()) + L" に書き込めません.");
  EXPECT_TRUE(p.Running());
  p.CloseBox();
  EXPECT_EQ(p.WaitForExit(), 0u);
}

// A folder that code page 932 cannot hold (here typed in; the folder dialog gives such names
// too) is refused on OK, named in its true characters: nothing is written and the window stays.
TEST_F(SettingsWindowTest, AFolderTheCodePageCannotHoldIsRefusedOnOk) {
  WriteText(Ini(), File("1", "0", "30", "480", "360", "55", "C:\\", "0"));
  const std::string before = Stored();
  RunningProgram& p = Start();
  p.SetText(Control::Edit1, L"C:\\M\u00fcller");
  p.PostClick(Control::ok);
  const MessageBoxSeen seen = ReadAndConfirmMessageBox(p);
  EXPECT_EQ(seen.text, L"保存先フォルダ C:\\M\u00fcller は設定ファイルに保存できません.");
  EXPECT_TRUE(p.Running());
  EXPECT_EQ(p.Text(Control::Edit1), L"C:\\M\u00fcller");
  EXPECT_EQ(Stored(), before);
  p.CloseBox();
  EXPECT_EQ(p.WaitForExit(), 0u);
}

// A save folder too long for the settings file is refused, and the report of it stays on the
// screen with all its text: the box fits the screen and its text fits the box.
TEST_F(SettingsWindowTest, TheReportOfAVeryLongFolderStaysReadable) {
  RunningProgram& p = Start();
  const std::string before = Stored();
  const std::wstring folder = L"C:\\" + std::wstring(2100, L'x');
  p.SetText(Control::Edit1, folder);
  p.PostClick(Control::ok);
  HWND box = p.WaitForWindowOfClass(L"#32770");
  ASSERT_TRUE(box);
  RECT frame{};
  ::GetWindowRect(box, &frame);
  EXPECT_GE(frame.left, 0);
  EXPECT_GE(frame.top, 0);
  EXPECT_LE(frame.right, ::GetSystemMetrics(SM_CXSCREEN));
  EXPECT_LE(frame.bottom, ::GetSystemMetrics(SM_CYSCREEN));
  std::wstring text;
  for (const std::wstring& t : RunningProgram::StaticTexts(box)) text += t;
  EXPECT_NE(text.find(L"xxxxxxxxxx"), std::wstring::npos);
  std::wstring stripped;
  for (wchar_t c : text) {
    if (c != L'\r' && c != L'\n') stripped += c;
  }
  EXPECT_EQ(stripped, L"保存先フォルダ " + folder + L" は設定ファイルに保存できません.");
  ::PostMessageW(box, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(Stored(), before);
  p.CloseBox();
  EXPECT_EQ(p.WaitForExit(), 0u);
}

// 参照 opens the shell's folder dialog over the window, with the title and no preselection;
// cancelling it changes nothing, confirming it fills the folder edit.
TEST_F(SettingsWindowTest, TheFolderDialogCancelledAndAnswered) {
  WriteText(Ini(), File("1", "0", "30", "480", "360", "55", "C:\\", "0"));
  RunningProgram& p = Start();
  for (const int answer : {IDCANCEL, IDOK}) {
    SCOPED_TRACE(answer);
    p.PostClick(Control::sansyou1);
    HWND dialog = p.WaitForWindowOfClass(L"#32770");
    ASSERT_TRUE(dialog);
    const auto texts = RunningProgram::StaticTexts(dialog);
    EXPECT_NE(std::find(texts.begin(), texts.end(), std::wstring(L"表題")), texts.end());
    EXPECT_FALSE(::IsWindowEnabled(p.Window()));
    // Owned by the application's window, moved to the settings window's corner, of no size.
    HWND owner = ::GetWindow(dialog, GW_OWNER);
    ASSERT_TRUE(owner);
    EXPECT_NE(owner, p.Window());
    RECT ownerFrame{}, frame{};
    ::GetWindowRect(owner, &ownerFrame);
    ::GetWindowRect(p.Window(), &frame);
    EXPECT_EQ(ownerFrame.left, frame.left);
    EXPECT_EQ(ownerFrame.top, frame.top);
    EXPECT_EQ(ownerFrame.right - ownerFrame.left, 0);
    EXPECT_EQ(ownerFrame.bottom - ownerFrame.top, 0);
    ::PostMessageW(dialog, WM_COMMAND, answer, 0);
    for (int i = 0; i < 1200 && ::IsWindow(dialog); ++i) ::Sleep(50);
    for (int i = 0; i < 1200 && !::IsWindowEnabled(p.Window()); ++i) ::Sleep(50);
    EXPECT_TRUE(::IsWindowEnabled(p.Window()));
    if (answer == IDCANCEL) {
      EXPECT_EQ(p.Text(Control::Edit1), L"C:\\");
    }
  }
  const std::wstring chosen = p.Text(Control::Edit1);
  EXPECT_NE(chosen, L"C:\\");
  const DWORD attributes = ::GetFileAttributesW(chosen.c_str());
  EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
      << std::string(chosen.begin(), chosen.end());
  p.Click(Control::Button1);
  EXPECT_EQ(p.WaitForExit(), 0u);
}

// A conversion that fails keeps the completion window "変換終了" open after the report: 240 x 55
// pixels outside, at 192, 107. Closing it ends the program; the settings window never shows.
TEST_F(SettingsWindowTest, TheCompletionWindowAfterAFailedConversion) {
  RunningProgram p(dir_.Path(), false, "\"" + Path("missing.jpg") + "\"");
  const MessageBoxSeen seen = ReadAndConfirmMessageBox(p);
  EXPECT_EQ(seen.caption, L"Kobanto");
  EXPECT_NE(seen.text.find(L"は開けません."), std::wstring::npos);
  HWND completion = p.WaitForWindowCaptioned(L"変換終了");
  ASSERT_TRUE(completion);
  RECT frame{};
  ::GetWindowRect(completion, &frame);
  EXPECT_EQ(frame.left, 192);
  EXPECT_EQ(frame.top, 107);
  EXPECT_EQ(frame.right - frame.left, 240);
  EXPECT_EQ(frame.bottom - frame.top, 55);
  EXPECT_FALSE(p.VisibleWindowCaptioned(kCaption));
  ::PostMessageW(completion, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(p.WaitForExit(), 0u);
  EXPECT_FALSE(Exists(Ini()));
}

}  // namespace
}  // namespace kobanto::test
