#pragma once

#include <windows.h>

#include <span>
#include <string_view>

#include "Unit1/TsettingView.h"

namespace kobanto::win32 {

// The kinds of control the settings window is built from.
enum class ControlKind {
  kButton,
  kTrackBar,
  kEdit,
  kSpinEdit,
  kCheckBox,
  kGroupBox,
  kRadio,
  kLabel
};

// One control of the settings window as laid out: its caption (the program's own text), its
// place and size in the client area of its designer parent, and whether that parent is GroupBox1
// rather than the window.
struct ControlLayout {
  Control control;
  ControlKind kind;
  std::string_view caption;
  RECT bounds;  // left, top, width, height
  bool inGroup;
};

// Every control in tab order: the window's controls in their order, each group box followed by
// its own controls in theirs, the labels (which take no focus) last.
std::span<const ControlLayout> SettingsLayout();

// Where GroupBox1's client area starts in the window's client area. Win32 cannot nest controls in
// a group box (it would keep their notifications), so they are children of the window placed by
// this offset.
inline constexpr POINT kGroupOrigin{4, 8};

// The control's command identifier; none is IDOK or IDCANCEL, which Enter and Esc send.
inline int ControlId(Control control) { return 100 + static_cast<int>(control); }

}  // namespace kobanto::win32
