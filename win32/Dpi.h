#pragma once

#include <windows.h>

namespace kobanto::win32 {

// The display scale of the program's windows. Every layout number (positions, sizes, the font's
// 12 pixels) is written at 96 DPI and scaled by the window's DPI / 96, so that at 96 DPI each
// stays exactly as written. The functions of newer systems (GetDpiForWindow, GetDpiForSystem,
// AdjustWindowRectExForDpi) are looked up at run time, so that the program still starts on a
// system without them; there the screen's LOGPIXELSY is the scale.
inline constexpr int kLayoutDpi = 96;

// The DPI of the monitor the window is on, as the system gives it to this program.
int DpiOf(HWND window);

// The DPI a new window will have: the system's, or the screen's LOGPIXELSY.
int SystemDpi();

// value (at 96 DPI) at dpi, rounded to the nearest pixel.
inline int Scaled(int value, int dpi) { return ::MulDiv(value, dpi, kLayoutDpi); }

// A rectangle held as left, top, width, height (at 96 DPI), each scaled on its own, so that every
// number is within half a pixel of its exact scale.
RECT ScaledBounds(const RECT& bounds, int dpi);

// The outer rectangle of a window whose client area is width x height at left, top (numbers
// already at dpi), with the frame the system draws at dpi.
RECT OuterForClient(int left, int top, int width, int height, DWORD style, DWORD exStyle, int dpi);

// The window's message when it moves to a monitor of another scale (WM_DPICHANGED, Windows 8.1
// on): wParam's low word is the new DPI, lParam the rectangle the system suggests.
inline constexpr UINT kDpiChanged = 0x02E0;

}  // namespace kobanto::win32
