#pragma once

#include <windows.h>

namespace kobanto::win32 {

// A horizontal track bar (msctls_trackbar32) from 0 at the left to 100 at the right, a tick every
// 10 below the bar, a thumb 20 pixels long (at 96 DPI); the arrow keys move it by 1, Page Up, Page
// Down and a click beside the thumb by 10. Positions set here raise nothing: the control reports
// only the user's moves, with WM_HSCROLL to the window.
class TrackBar {
 public:
  // bounds (left, top, width, height) and font are at the window's DPI, dpi.
  TrackBar(HWND parent, int id, RECT bounds, int position, HFONT font, int dpi);
  TrackBar(const TrackBar&) = delete;
  TrackBar& operator=(const TrackBar&) = delete;

  HWND Handle() const { return bar_; }
  // Places the bar anew (the window moved to a monitor of another scale): bounds and font at dpi.
  void Place(RECT bounds, HFONT font, int dpi);
  int Position() const;
  // Limits the position to the range.
  void SetPosition(int position);

 private:
  HWND bar_ = nullptr;
};

}  // namespace kobanto::win32
