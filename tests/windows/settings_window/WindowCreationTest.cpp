// Windows the system refuses to create, under Wine: a hook on the test's thread refuses every
// window of one class, as an exhausted desktop heap or a failing control library would. The
// program's windows then fail with an error naming the class, which the error report shows, and
// leave no window of theirs behind.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "Unit1/Tsetting.h"
#include "platform/Errors.h"
#include "platform/Text.h"
#include "tests/support/Fakes.h"
#include "win32/MessageBoxReport.h"
#include "win32/ProgressWindow.h"
#include "win32/SettingsWindow.h"
#include "win32/Win32FolderChooser.h"
#include "win32/Win32MessageLoop.h"
#include "win32/WindowClass.h"

namespace kobanto::win32 {
namespace {

// While it lives, the system creates no window of the class on this thread.
class RefusedClass {
 public:
  explicit RefusedClass(std::wstring className) {
    refused_ = std::move(className);
    hook_ = ::SetWindowsHookExW(WH_CBT, &RefusedClass::Hook, nullptr, ::GetCurrentThreadId());
  }
  ~RefusedClass() {
    if (hook_) ::UnhookWindowsHookEx(hook_);
  }
  RefusedClass(const RefusedClass&) = delete;
  RefusedClass& operator=(const RefusedClass&) = delete;

  bool Hooked() const { return hook_ != nullptr; }

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
      wchar_t name[256] = {};
      ::GetClassNameW(reinterpret_cast<HWND>(wParam), name, 256);
      if (::lstrcmpiW(name, refused_.c_str()) == 0) return 1;  // refuse the creation
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
  }

  static inline std::wstring refused_;
  HHOOK hook_ = nullptr;
};

// The program's own top-level windows of this thread still in existence (their controls go with
// them); the system's windows of the thread, such as its input-method window, do not count.
BOOL CALLBACK CountOurs(HWND window, LPARAM counted) {
  char name[256] = {};
  ::GetClassNameA(window, name, sizeof name);
  if (std::string_view(name).starts_with("Kobanto")) ++*reinterpret_cast<int*>(counted);
  return TRUE;
}

int WindowsOfThisThread() {
  int count = 0;
  ::EnumThreadWindows(::GetCurrentThreadId(), &CountOurs, reinterpret_cast<LPARAM>(&count));
  return count;
}

// The message of the error the action throws, or "<none>".
std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const EOutOfResources& e) {
    return e.Message();
  }
  return "<none>";
}

class WindowCreationTest : public ::testing::Test {
 protected:
  void MakeSettingsWindow() {
    Tsetting form(application_, TsettingContext{commandLine_, "C:\\", chooser_},
                  &SettingsWindow::Make);
  }

  MessageBoxReport report_{HostText("Kobanto")};
  Win32MessageLoop loop_;
  Application application_{report_, loop_};
  Win32FolderChooser chooser_;
  CommandLine commandLine_ = test::Arguments({});
};

TEST_F(WindowCreationTest, ARefusedWindowIsAnErrorNamingItsClassAndLeavesNoWindow) {
  const auto settings = [this] { MakeSettingsWindow(); };
  const auto progress = [] { ProgressWindow window; };
  const struct {
    const wchar_t* refused;
    std::function<void()> make;
    const char* message;
  } cases[] = {
      {L"KobantoForm", settings, "ウィンドウ KobantoForm を作成できません"},
      {L"Edit", settings, "ウィンドウ EDIT を作成できません"},
      {L"msctls_trackbar32", settings, "ウィンドウ msctls_trackbar32 を作成できません"},
      {L"msctls_updown32", settings, "ウィンドウ msctls_updown32 を作成できません"},
      {L"Static", settings, "ウィンドウ STATIC を作成できません"},
      {L"KobantoProgress", progress, "ウィンドウ KobantoProgress を作成できません"},
      {L"msctls_progress32", progress, "ウィンドウ msctls_progress32 を作成できません"},
  };
  ASSERT_EQ(WindowsOfThisThread(), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    {
      RefusedClass refusal(c.refused);
      ASSERT_TRUE(refusal.Hooked());
      EXPECT_EQ(ErrorOf([&] { c.make(); }), HostText(c.message));
      EXPECT_EQ(WindowsOfThisThread(), 0);
    }
    // Without the refusal the same window is made.
    EXPECT_EQ(ErrorOf([&] { c.make(); }), "<none>");
  }
}

// The folder chooser's hidden owner window, made before the shell's dialog opens.
TEST_F(WindowCreationTest, ARefusedOwnerOfTheFolderDialogIsAnErrorBeforeTheDialog) {
  struct NoWindow : FormWindow {
    void ShowWindow() override {}
    void HideWindow() override {}
    bool WindowVisible() const override { return false; }
  } over;
  RefusedClass refusal(L"KobantoOwner");
  EXPECT_EQ(ErrorOf([&] { chooser_.Choose(over, HostText("表題")); }),
            HostText("ウィンドウ KobantoOwner を作成できません"));
  EXPECT_EQ(chooser_.Owner(), nullptr);
}

TEST(WindowClassTest, RegisteringAgainIsFineAndARefusedClassIsAnError) {
  const WindowClass plain{"KobantoTestPlain", &::DefWindowProcA, true, false};
  EXPECT_NO_THROW(RegisterWindowClass(plain));
  EXPECT_NO_THROW(RegisterWindowClass(plain));
  // A class name longer than the system's atoms can hold (255 characters).
  const std::string tooLong(300, 'K');
  EXPECT_EQ(ErrorOf([&] {
              RegisterWindowClass({tooLong.c_str(), &::DefWindowProcA, true, false});
            }),
            HostText("ウィンドウ クラス " + tooLong + " を登録できません"));
}

}  // namespace
}  // namespace kobanto::win32
