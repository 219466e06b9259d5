// The settings window and the shell's folder dialog in this process, the dialog answered through
// its own tree: a chosen folder that code page 932 cannot hold is shown by its exact name and
// refused on OK; one it can hold is taken as it is.
#include <gtest/gtest.h>
#include <shlobj.h>
#include <windows.h>

#include <commctrl.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Unit1/Tsetting.h"
#include "platform/Application.h"
#include "platform/CommandLine.h"
#include "platform/ErrorReport.h"
#include "platform/Text.h"
#include "platform/windows/AnsiText.h"
#include "tests/support/TempDir.h"
#include "win32/SettingsWindow.h"
#include "win32/Win32FolderChooser.h"

namespace kobanto::test {
namespace {

class RecordedReports : public ErrorReport {
 public:
  void Show(const std::string& message) override { messages.push_back(message); }
  void ShowExact(const std::string& message, const std::string& text) override {
    messages.push_back(message);
    shown.push_back(text);
  }
  std::vector<std::string> messages;
  std::vector<std::string> shown;  // what a report that shows every character shows (UTF-8)
};

class NoLoop : public MessageLoop {
 public:
  int Run() override { return 0; }
  void PostQuit(int status) override { quit = status; }
  int quit = -1;
};

// What the timer answering the dialog looks for, and what it saw.
struct DialogAnswer {
  std::wstring item;  // the tree item to choose
  bool chosen = false;
  std::wstring title;
};
DialogAnswer* answer = nullptr;

BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
  wchar_t className[32] = {};
  ::GetClassNameW(window, className, 32);
  if (std::wstring(className) == L"#32770" && ::IsWindowVisible(window)) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK FindTreeAndTitle(HWND child, LPARAM tree) {
  wchar_t className[32] = {};
  ::GetClassNameW(child, className, 32);
  if (std::wstring(className) == WC_TREEVIEWW) *reinterpret_cast<HWND*>(tree) = child;
  if (std::wstring(className) == L"Static") {
    wchar_t text[64] = {};
    ::GetWindowTextW(child, text, 64);
    if (std::wstring(text) == L"表題") answer->title = text;
  }
  return TRUE;
}

std::wstring ItemText(HWND tree, HTREEITEM item) {
  wchar_t text[MAX_PATH] = {};
  TVITEMW data{};
  data.mask = TVIF_TEXT;
  data.hItem = item;
  data.pszText = text;
  data.cchTextMax = MAX_PATH;
  ::SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
  return text;
}

// Runs inside the dialog's own message loop: selects the wanted folder among the desktop's
// items and confirms.
void CALLBACK AnswerDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = nullptr;
  ::EnumThreadWindows(::GetCurrentThreadId(), &FindDialog, reinterpret_cast<LPARAM>(&dialog));
  if (!dialog) return;
  HWND tree = nullptr;
  ::EnumChildWindows(dialog, &FindTreeAndTitle, reinterpret_cast<LPARAM>(&tree));
  if (!tree) return;
  auto root = reinterpret_cast<HTREEITEM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
  ::SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
  for (auto item = reinterpret_cast<HTREEITEM>(
           ::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(root)));
       item; item = reinterpret_cast<HTREEITEM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT,
                                                               reinterpret_cast<LPARAM>(item)))) {
    if (ItemText(tree, item) != answer->item) continue;
    ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
    answer->chosen = true;
    break;
  }
  ::KillTimer(nullptr, timer);
  ::PostMessageW(dialog, WM_COMMAND, answer->chosen ? IDOK : IDCANCEL, 0);
}

// Host text (the ANSI code page) of a text the code page holds.
std::string Ansi(const std::wstring& text) {
  char ansi[MAX_PATH * 2] = {};
  ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, ansi, sizeof ansi, nullptr, nullptr);
  return ansi;
}

std::wstring DesktopFolder() {
  wchar_t path[MAX_PATH] = {};
  ::SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, path);
  return path;
}

class ChosenFolderTest : public TempDirTest {
 protected:
  void SetUp() override {
    commandLine_ = std::make_unique<CommandLine>(CommandLine::FromWindows("Kobanto.exe"));
    TForm* reference = nullptr;
    form_ = &app_.CreateForm(
        reference,
        std::make_unique<Tsetting>(app_, TsettingContext{*commandLine_, Folder(), chooser_},
                                   win32::SettingsWindow::Factory(chooser_)));
    view_ = dynamic_cast<win32::SettingsWindow*>(&form_->View());
    ASSERT_TRUE(view_);
  }

  // Makes a folder of that name on the desktop, answers the dialog with it, and removes it again.
  void Choose(const std::wstring& name) {
    const std::filesystem::path folder = std::filesystem::path(DesktopFolder()) / name;
    std::filesystem::create_directories(folder);
    DialogAnswer wanted;
    wanted.item = name;
    answer = &wanted;
    ::SetTimer(nullptr, 0, 200, &AnswerDialog);
    app_.Guard([this] { form_->sansyou1Click(); });
    answer = nullptr;
    std::error_code ec;
    std::filesystem::remove(folder, ec);
    EXPECT_TRUE(wanted.chosen);
    EXPECT_EQ(wanted.title, L"表題");
  }

  std::wstring Edit1() const {
    wchar_t text[MAX_PATH * 2] = {};
    ::GetWindowTextW(view_->ControlHandle(Control::Edit1), text, MAX_PATH * 2);
    return text;
  }

  RecordedReports reports_;
  NoLoop loop_;
  Application app_{reports_, loop_};
  win32::Win32FolderChooser chooser_;
  std::unique_ptr<CommandLine> commandLine_;
  Tsetting* form_ = nullptr;
  win32::SettingsWindow* view_ = nullptr;
};

TEST_F(ChosenFolderTest, AFolderTheCodePageCannotHoldIsShownExactlyAndRefusedOnOk) {
  const std::string before = ReadText(Path("kobanto.ini"));
  const std::wstring name = L"M\u00fcller-" + std::to_wstring(::GetCurrentProcessId());
  Choose(name);
  EXPECT_EQ(Edit1(), DesktopFolder() + L"\\" + name);
  app_.Guard([this] { form_->okClick(); });
  ASSERT_EQ(reports_.messages.size(), 1u);
  EXPECT_EQ(reports_.messages[0], HostText("保存先フォルダ ") + Ansi(DesktopFolder()) +
                                      "\\M?ller-" + std::to_string(::GetCurrentProcessId()) +
                                      HostText(" は設定ファイルに保存できません"));
  // The box names the folder as the shell gave it.
  const std::wstring shown =
      L"保存先フォルダ " + DesktopFolder() + L"\\" + name + L" は設定ファイルに保存できません";
  EXPECT_EQ(reports_.shown, std::vector<std::string>{windows::Narrow(shown, CP_UTF8).value()});
  EXPECT_EQ(loop_.quit, -1);
  EXPECT_EQ(ReadText(Path("kobanto.ini")), before);
}

TEST_F(ChosenFolderTest, AFolderTheCodePageHoldsIsWrittenAsItIs) {
  const std::wstring name = L"写真-" + std::to_wstring(::GetCurrentProcessId());
  Choose(name);
  EXPECT_EQ(Edit1(), DesktopFolder() + L"\\" + name);
  app_.Guard([this] { form_->okClick(); });
  EXPECT_TRUE(reports_.messages.empty());
  EXPECT_EQ(loop_.quit, 0);
  const std::string stored = ReadText(Path("kobanto.ini"));
  const std::string folder =
      Ansi(DesktopFolder()) + "\\\x8E\xCA\x90\x5E-" + std::to_string(::GetCurrentProcessId());
  EXPECT_NE(stored.find("=" + folder + "\r\n"), std::string::npos) << stored;
}

}  // namespace
}  // namespace kobanto::test
