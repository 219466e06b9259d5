#include "win32/ProgressWindow.h"

#include <commctrl.h>

#include "win32/FormWindow.h"
#include "win32/WindowClass.h"

namespace kobanto::win32 {
namespace {

constexpr char kClassName[] = "KobantoProgress";
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION;  // no system menu: no close box
// The client area: room for a long file name, and the three lines below.
constexpr int kClientWidth = 320, kClientHeight = 84;
constexpr int kMargin = 12;  // left and right of every line of the window

// A line of the window, as wide as the window less its margins.
HWND Child(HWND parent, const char* className, DWORD style, int top, int height, HFONT font) {
  HWND child =
      CheckedWindow(::CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE | style, kMargin, top,
                                      kClientWidth - 2 * kMargin, height, parent, nullptr,
                                      ::GetModuleHandleA(nullptr), nullptr),
                    className);
  ::SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return child;
}

}  // namespace

ProgressWindow::ProgressWindow() : font_(MakeProgramFont()) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
  ::InitCommonControlsEx(&controls);
  RegisterWindowClass({kClassName, &ProgressWindow::Procedure, true, false});
  const int left = (::GetSystemMetrics(SM_CXSCREEN) - kClientWidth) / 2;
  const int top = (::GetSystemMetrics(SM_CYSCREEN) - kClientHeight) / 2;
  const RECT outer = OuterForClient(left, top, kClientWidth, kClientHeight, kStyle, 0);
  window_.reset(
      CheckedWindow(::CreateWindowExA(0, kClassName, "", kStyle, outer.left, outer.top,
                                      outer.right - outer.left, outer.bottom - outer.top, nullptr,
                                      nullptr, ::GetModuleHandleA(nullptr), nullptr),
                    kClassName));
  // Three lines from the top: the count at 10 and the file name at 30, each one line of the
  // 12-pixel font (16 pixels with its leading), and the bar at 54, 18 pixels high, which leaves a
  // margin of 12 below it.
  count_ = Child(Handle(), "STATIC", SS_LEFT, 10, 16, font_.get());
  name_ = Child(Handle(), "STATIC", SS_LEFT | SS_ENDELLIPSIS | SS_NOPREFIX, 30, 16, font_.get());
  bar_ = Child(Handle(), PROGRESS_CLASSA, 0, 54, 18, font_.get());
}

ProgressWindow::~ProgressWindow() = default;

void ProgressWindow::ShowProgress(const ProgressText& text) {
  ::SetWindowTextA(Handle(), text.caption.c_str());
  ::SetWindowTextA(count_, text.count.c_str());
  ::SetWindowTextA(name_, text.name.c_str());
  ::SendMessageA(bar_, PBM_SETRANGE32, 0, text.total > 0 ? text.total : 1);
  ::SendMessageA(bar_, PBM_SETPOS, static_cast<WPARAM>(text.done), 0);
  if (!::IsWindowVisible(Handle())) {
    ::ShowWindow(Handle(), SW_SHOWNORMAL);
    ::UpdateWindow(Handle());
  }
}

void ProgressWindow::Pump() {
  MSG message{};
  while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // Not ours to take: left for the message loop that runs after the batch.
      ::PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    ::TranslateMessage(&message);
    ::DispatchMessageA(&message);
  }
}

void ProgressWindow::CloseProgress() { ::ShowWindow(Handle(), SW_HIDE); }

LRESULT CALLBACK ProgressWindow::Procedure(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
  // Alt+F4 and the like: the window goes only when the batch ends.
  if (message == WM_CLOSE) return 0;
  return ::DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace kobanto::win32
