#include "win32/ProgressWindow.h"

#include <commctrl.h>

#include "win32/Dpi.h"
#include "win32/FormWindow.h"
#include "win32/WindowClass.h"

namespace kobanto::win32 {
namespace {

constexpr char kClassName[] = "KobantoProgress";
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION;  // no system menu: no close box
// At 96 DPI. The client area: room for a long file name, and the three lines below.
constexpr int kClientWidth = 320, kClientHeight = 84;
constexpr int kMargin = 12;  // left and right of every line of the window

// One line of the window: its top and height at 96 DPI.
struct Line {
  int top, height;
};
// Three lines from the top: the count at 10 and the file name at 30, each one line of the
// 12-pixel font (16 pixels with its leading), and the bar at 54, 18 pixels high, which leaves a
// margin of 12 below it.
constexpr Line kCountLine{10, 16}, kNameLine{30, 16}, kBarLine{54, 18};

// A line of the window, placed by LayOut.
HWND Child(HWND parent, const char* className, DWORD style) {
  return CheckedWindow(::CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 0,
                                         0, parent, nullptr, ::GetModuleHandleA(nullptr), nullptr),
                       className);
}

// A line as wide as the window less its margins, at dpi.
void Place(HWND child, Line line, int dpi, HFONT font) {
  const RECT bounds =
      ScaledBounds(RECT{kMargin, line.top, kClientWidth - 2 * kMargin, line.height}, dpi);
  ::MoveWindow(child, bounds.left, bounds.top, bounds.right, bounds.bottom, TRUE);
  ::SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

}  // namespace

ProgressWindow::ProgressWindow() {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
  ::InitCommonControlsEx(&controls);
  RegisterWindowClass({kClassName, &ProgressWindow::Procedure, true, false});
  window_.reset(
      CheckedWindow(::CreateWindowExA(0, kClassName, "", kStyle, 0, 0, kClientWidth, kClientHeight,
                                      nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr),
                    kClassName));
  ::SetWindowLongPtrA(Handle(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  count_ = Child(Handle(), "STATIC", SS_LEFT);
  name_ = Child(Handle(), "STATIC", SS_LEFT | SS_ENDELLIPSIS | SS_NOPREFIX);
  bar_ = Child(Handle(), PROGRESS_CLASSA, 0);
  LayOut(DpiOf(Handle()), nullptr);
}

ProgressWindow::~ProgressWindow() {
  if (Handle()) ::SetWindowLongPtrA(Handle(), GWLP_USERDATA, 0);
}

void ProgressWindow::LayOut(int dpi, const RECT* suggested) {
  font_.reset(MakeProgramFont(dpi));
  Place(count_, kCountLine, dpi, font_.get());
  Place(name_, kNameLine, dpi, font_.get());
  Place(bar_, kBarLine, dpi, font_.get());
  if (suggested) {
    ::SetWindowPos(Handle(), nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  const int width = Scaled(kClientWidth, dpi), height = Scaled(kClientHeight, dpi);
  // Centred on the monitor the window is on.
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  ::GetMonitorInfoA(::MonitorFromWindow(Handle(), MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& screen = monitor.rcMonitor;
  const int left = screen.left + (screen.right - screen.left - width) / 2;
  const int top = screen.top + (screen.bottom - screen.top - height) / 2;
  const RECT outer = OuterForClient(left, top, width, height, kStyle, 0, dpi);
  ::SetWindowPos(Handle(), nullptr, outer.left, outer.top, outer.right - outer.left,
                 outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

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
  if (message == kDpiChanged) {
    // Moved to a monitor of another scale: laid out anew for it, in the place the system
    // suggests.
    auto* self = reinterpret_cast<ProgressWindow*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
    if (self) self->LayOut(LOWORD(wParam), reinterpret_cast<const RECT*>(lParam));
    return 0;
  }
  return ::DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace kobanto::win32
