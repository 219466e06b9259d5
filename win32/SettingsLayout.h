#pragma once

#include <windows.h>

#include "Unit1/TsettingLayout.h"

namespace kobanto::win32 {

// The settings window's layout table (Unit1/TsettingLayout.h) as Win32 places it.

// Where GroupBox1's client area starts in the window's client area: the group box's own place.
// Win32 cannot nest controls in a group box (it would keep their notifications), so they are
// children of the window placed by this offset.
POINT GroupOrigin();

// The control's place in the window's client area at 96 DPI, as left, top, width, height.
RECT PlaceInWindow(const ControlLayout& layout);

// The control's command identifier: 100 and up, so that none is IDOK or IDCANCEL, which Enter and
// Esc send.
inline int ControlId(Control control) { return 100 + static_cast<int>(control); }

}  // namespace kobanto::win32
