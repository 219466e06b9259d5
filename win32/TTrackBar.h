#pragma once

#include <windows.h>

#include "Unit1/SpinEditRules.h"

namespace kobanto::win32 {

// A horizontal track bar (msctls_trackbar32) over a range given by the window's layout, the minimum
// at the left, a tick every 10 below the bar, a thumb 20 pixels long (at 96 DPI); the arrow keys
// move it by 1, Page Up, Page Down and a click beside the thumb by 10. Positions set here raise
// nothing: the control reports only the user's moves, with WM_HSCROLL to the window.
class TTrackBar {
 public:
  // bounds (left, top, width, height) and font are at the window's DPI, dpi. Throws
  // EOutOfResources when the system creates no control (win32/WindowClass.h).
  TTrackBar(HWND parent, int id, RECT bounds, SpinRange range, int position, HFONT font, int dpi);
  TTrackBar(const TTrackBar&) = delete;
  TTrackBar& operator=(const TTrackBar&) = delete;

  HWND Handle() const { return bar_; }
  // Places the bar anew (the window moved to a monitor of another scale): bounds and font at dpi.
  void Place(RECT bounds, HFONT font, int dpi);
  int Position() const;
  // Limits the position to the range.
  void SetPosition(int position);

 private:
  SpinRange range_;
  HWND bar_ = nullptr;
};

}  // namespace kobanto::win32
