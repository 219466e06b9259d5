#include "win32/ProgressWindow.h"

#include <commctrl.h>

#include "win32/FormWindow.h"

namespace kobanto::win32 {
namespace {

constexpr char kClassName[] = "KobantoProgress";
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION;  // no system menu: no close box
constexpr int kClientWidth = 320, kClientHeight = 84;

void RegisterProgressClass(WNDPROC procedure) {
  static const ATOM atom = [procedure] {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = ::GetModuleHandleA(nullptr);
    windowClass.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    return ::RegisterClassExA(&windowClass);
  }();
  static_cast<void>(atom);
}

HWND Child(HWND parent, const char* className, DWORD style, int top, int height, HFONT font) {
  HWND child =
      ::CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE | style, 12, top, kClientWidth - 24,
                        height, parent, nullptr, ::GetModuleHandleA(nullptr), nullptr);
  ::SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return child;
}

}  // namespace

ProgressWindow::ProgressWindow() : font_(MakeProgramFont()) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
  ::InitCommonControlsEx(&controls);
  RegisterProgressClass(&ProgressWindow::Procedure);
  const int left = (::GetSystemMetrics(SM_CXSCREEN) - kClientWidth) / 2;
  const int top = (::GetSystemMetrics(SM_CYSCREEN) - kClientHeight) / 2;
  const RECT outer = OuterForClient(left, top, kClientWidth, kClientHeight, kStyle, 0);
  window_ = ::CreateWindowExA(0, kClassName, "", kStyle, outer.left, outer.top,
                              outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                              ::GetModuleHandleA(nullptr), nullptr);
  count_ = Child(window_, "STATIC", SS_LEFT, 10, 16, font_);
  name_ = Child(window_, "STATIC", SS_LEFT | SS_ENDELLIPSIS | SS_NOPREFIX, 30, 16, font_);
  bar_ = Child(window_, PROGRESS_CLASSA, 0, 54, 18, font_);
}

ProgressWindow::~ProgressWindow() {
  if (window_) ::DestroyWindow(window_);
  if (font_) ::DeleteObject(font_);
}

void ProgressWindow::ShowProgress(const ProgressText& text) {
  ::SetWindowTextA(window_, text.caption.c_str());
  ::SetWindowTextA(count_, text.count.c_str());
  ::SetWindowTextA(name_, text.name.c_str());
  ::SendMessageA(bar_, PBM_SETRANGE32, 0, text.total > 0 ? text.total : 1);
  ::SendMessageA(bar_, PBM_SETPOS, static_cast<WPARAM>(text.done), 0);
  if (!::IsWindowVisible(window_)) {
    ::ShowWindow(window_, SW_SHOWNORMAL);
    ::UpdateWindow(window_);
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

void ProgressWindow::CloseProgress() { ::ShowWindow(window_, SW_HIDE); }

LRESULT CALLBACK ProgressWindow::Procedure(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
  // Alt+F4 and the like: the window goes only when the batch ends.
  if (message == WM_CLOSE) return 0;
  return ::DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace kobanto::win32
