/*
 * Finds the display scale of the program's windows and the outer frame for a client area. The
 * newer user32 DPI functions are looked up once each, on first use, and kept in statics; where one
 * is missing or returns 0, the screen's LOGPIXELSY is used, and 96 when even that gives nothing.
 */
#include "win32/Dpi.h"

namespace kobanto::win32 {
namespace {

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using GetDpiForSystemFunction = UINT(WINAPI*)();
using AdjustForDpiFunction = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

// One of user32's functions, or nullptr on a system that has none by that name.
template <typename Function>
Function User32(const char* name) {
  // GetModuleHandleW does not load the module; this relies on user32 already being loaded.
  static const HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
  if (!user32) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(user32, name)));
}

int ScreenLogPixels() {
  HDC screen = ::GetDC(nullptr);
  const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
  ::ReleaseDC(nullptr, screen);
  // A device that reports no LOGPIXELSY falls back to 96, so scaling leaves every layout number as
  // written.
  return dpi > 0 ? dpi : kLayoutDpi;
}

}  // namespace

int DpiOf(HWND window) {
  static const auto getDpiForWindow = User32<GetDpiForWindowFunction>("GetDpiForWindow");
  if (getDpiForWindow && window) {
    if (const UINT dpi = getDpiForWindow(window); dpi > 0) return static_cast<int>(dpi);
  }
  return ScreenLogPixels();
}

int SystemDpi() {
  static const auto getDpiForSystem = User32<GetDpiForSystemFunction>("GetDpiForSystem");
  if (getDpiForSystem) {
    if (const UINT dpi = getDpiForSystem(); dpi > 0) return static_cast<int>(dpi);
  }
  return ScreenLogPixels();
}

RECT ScaledBounds(const RECT& bounds, int dpi) {
  // Right and bottom hold width and height, so each is scaled on its own: 240 at 192 DPI gives
  // 480.
  return RECT{Scaled(bounds.left, dpi), Scaled(bounds.top, dpi), Scaled(bounds.right, dpi),
              Scaled(bounds.bottom, dpi)};
}

RECT OuterForClient(int left, int top, int width, int height, DWORD style, DWORD exStyle, int dpi) {
  static const auto adjustForDpi = User32<AdjustForDpiFunction>("AdjustWindowRectExForDpi");
  RECT rect{left, top, left + width, top + height};
  // When the DPI-aware call is absent or fails, the frame is sized at the system's DPI instead.
  if (!adjustForDpi || !adjustForDpi(&rect, style, FALSE, exStyle, static_cast<UINT>(dpi))) {
    ::AdjustWindowRectEx(&rect, style, FALSE, exStyle);
  }
  ::OffsetRect(&rect, left - rect.left, top - rect.top);
  // The frame grew the rectangle left and up, and the offset moved it back. The outer frame
  // therefore starts exactly at left, top.
  return rect;
}

}  // namespace kobanto::win32
