#include "win32/ProgressWindow.h"

#include <commctrl.h>

#include "win32/Dpi.h"

namespace kobanto::win32 {
namespace {

constexpr char kClassName[] = "KobantoProgress";
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION;  // no system menu: no close box
// At 96 DPI: the client area, and each control's top and height (they span the width less a
// margin of 12 on each side).
constexpr int kClientWidth = 320, kClientHeight = 84, kMargin = 12;
struct Row {
  int top, height;
};
constexpr Row kCountRow{10, 16}, kNameRow{30, 16}, kBarRow{54, 18};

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

HWND Child(HWND parent, const char* className, DWORD style) {
  return ::CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                           nullptr, ::GetModuleHandleA(nullptr), nullptr);
}

void Place(HWND child, Row row, int dpi, HFONT font) {
  const RECT bounds =
      ScaledBounds(RECT{kMargin, row.top, kClientWidth - 2 * kMargin, row.height}, dpi);
  ::MoveWindow(child, bounds.left, bounds.top, bounds.right, bounds.bottom, TRUE);
  ::SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

}  // namespace

ProgressWindow::ProgressWindow() {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
  ::InitCommonControlsEx(&controls);
  RegisterProgressClass(&ProgressWindow::Procedure);
  window_ = ::CreateWindowExA(0, kClassName, "", kStyle, 0, 0, kClientWidth, kClientHeight, nullptr,
                              nullptr, ::GetModuleHandleA(nullptr), nullptr);
  ::SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  count_ = Child(window_, "STATIC", SS_LEFT);
  name_ = Child(window_, "STATIC", SS_LEFT | SS_ENDELLIPSIS | SS_NOPREFIX);
  bar_ = Child(window_, PROGRESS_CLASSA, 0);
  LayOut(DpiOf(window_));
}

ProgressWindow::~ProgressWindow() {
  if (window_) {
    ::SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
    ::DestroyWindow(window_);
  }
}

void ProgressWindow::LayOut(int dpi) {
  font_ = ProgramFont(dpi);
  const int width = Scaled(kClientWidth, dpi), height = Scaled(kClientHeight, dpi);
  // Centred on the screen the window is on.
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  ::GetMonitorInfoA(::MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& screen = monitor.rcMonitor;
  const int left = screen.left + (screen.right - screen.left - width) / 2;
  const int top = screen.top + (screen.bottom - screen.top - height) / 2;
  const RECT outer = OuterForClient(left, top, width, height, kStyle, 0, dpi);
  ::SetWindowPos(window_, nullptr, outer.left, outer.top, outer.right - outer.left,
                 outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
  Place(count_, kCountRow, dpi, font_.get());
  Place(name_, kNameRow, dpi, font_.get());
  Place(bar_, kBarRow, dpi, font_.get());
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
  if (message == kDpiChanged) {
    // Moved to a monitor of another scale: laid out anew for it, centred on that monitor.
    auto* self = reinterpret_cast<ProgressWindow*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
    if (self) self->LayOut(LOWORD(wParam));
    return 0;
  }
  return ::DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace kobanto::win32
