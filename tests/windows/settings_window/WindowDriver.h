#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "Unit1/TsettingView.h"

namespace kobanto::test {

// The real Kobanto.exe in an executable folder of its own, started without files, and its
// settings window driven from outside with window messages, as a user's clicks and keys would.
class RunningProgram {
 public:
  // Starts exeFolder\Kobanto.exe with the arguments (a command-line tail) and, unless told not
  // to, waits for its settings window.
  explicit RunningProgram(const std::string& exeFolder, bool waitForWindow = true,
                          const std::string& arguments = "");
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  HWND Window() const { return window_; }
  HWND Item(Control control) const;

  std::wstring Text(Control control) const;
  void SetText(Control control, const std::wstring& text) const;
  bool Checked(Control control) const;
  bool Enabled(Control control) const;
  int Position(Control control) const;
  // The control's place and size in the window's client area: left, top, width, height.
  RECT Place(HWND control) const;
  // The control that has the focus, once the window is active again (below).
  HWND Focus() const;
  // Makes the settings window the active window again, as a user's click on it would, should a
  // window of another test have come to the front; it gives the focus back to the control that
  // had it.
  void Activate() const;

  // A click on a button, handled before this returns.
  void Click(Control control) const;
  // A click whose handler runs a modal window: returns at once.
  void PostClick(Control control) const;
  // A key pressed on the control, handled before this returns (the control's own keys).
  void Key(HWND control, WPARAM key) const;
  // A key pressed while the control has the focus, through the program's message loop (the
  // window's dialog keys, Tab, Enter, Esc); returns once the loop has handled it.
  void LoopKey(HWND control, WPARAM key) const;
  // The close box.
  void CloseBox() const;

  // Waits for the settings window; false when it did not appear.
  bool WaitForWindow();
  // Waits for the program to end; its exit status.
  DWORD WaitForExit() const;
  bool Running() const;

  // A visible window of the program with this caption, now (nothing when there is none).
  HWND VisibleWindowCaptioned(const wchar_t* caption) const;
  // A visible window of the program with this caption, once one appears (nothing after a generous
  // wait).
  HWND WaitForWindowCaptioned(const wchar_t* caption) const;
  // A visible window of the program with this window class, other than the settings window, once
  // one appears (nothing after a generous wait).
  HWND WaitForWindowOfClass(const wchar_t* className) const;
  // The texts of a window's STATIC children, in order.
  static std::vector<std::wstring> StaticTexts(HWND window);

 private:
  PROCESS_INFORMATION process_{};
  HWND window_ = nullptr;
};

// The settings window's caption.
inline constexpr wchar_t kCaption[] = L"設定 -Kobanto Ver1.0-";

// The program to test, as a Windows path.
std::string ProgramUnderTest();

}  // namespace kobanto::test
