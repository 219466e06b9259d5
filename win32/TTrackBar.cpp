/*
 * Wraps a horizontal trackbar common control whose range comes from a SpinRange. The constructor
 * creates the control, sets its range, ticks and step sizes, then calls Place and SetPosition.
 * Place can be called again later to resize the bar and rescale its thumb for a new dpi. Position
 * is read back from the control, so it includes the user's moves.
 */
#include "win32/TTrackBar.h"

#include <commctrl.h>

#include <algorithm>

#include "win32/Dpi.h"
#include "win32/WindowClass.h"

namespace kobanto::win32 {
namespace {

// With TBS_AUTOTICKS, ticks fall every 10 positions from the minimum; a range of 0 to 100 gives 11
// ticks.
constexpr int kTickEvery = 10;    // a tick at every tenth position
constexpr int kLineStep = 1;      // the arrow keys' step
constexpr int kPageStep = 10;     // Page Up, Page Down and a click beside the thumb
// This length is at 96 DPI; Place passes it through Scaled with the window's dpi.
constexpr int kThumbLength = 20;  // pixels along the bar; TBS_FIXEDLENGTH keeps it

}  // namespace

TTrackBar::TTrackBar(HWND parent, int id, RECT bounds, SpinRange range, int position, HFONT font,
                     int dpi)
    : range_(range) {
  // bounds holds left, top, width, height.
  bar_ = CheckedWindow(::CreateWindowExW(0, TRACKBAR_CLASSW, L"",
                                         WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | TBS_HORZ |
                                             TBS_BOTTOM | TBS_AUTOTICKS | TBS_FIXEDLENGTH,
                                         bounds.left, bounds.top, bounds.right, bounds.bottom,
                                         parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                         ::GetModuleHandleW(nullptr), nullptr),
                       TRACKBAR_CLASSW);
  ::SendMessageW(bar_, TBM_SETRANGEMIN, FALSE, range_.minimum);
  ::SendMessageW(bar_, TBM_SETRANGEMAX, FALSE, range_.maximum);
  ::SendMessageW(bar_, TBM_SETTICFREQ, kTickEvery, 0);
  ::SendMessageW(bar_, TBM_SETLINESIZE, 0, kLineStep);
  ::SendMessageW(bar_, TBM_SETPAGESIZE, 0, kPageStep);
  // The range messages above pass FALSE and do not redraw; Place's MoveWindow repaints the bar.
  Place(bounds, font, dpi);
  // This must come after the range is set, or the control would also limit the position to its
  // default range.
  SetPosition(position);
}

void TTrackBar::Place(RECT bounds, HFONT font, int dpi) {
  ::MoveWindow(bar_, bounds.left, bounds.top, bounds.right, bounds.bottom, TRUE);
  ::SendMessageW(bar_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  ::SendMessageW(bar_, TBM_SETTHUMBLENGTH, static_cast<WPARAM>(Scaled(kThumbLength, dpi)), 0);
}

// Asks the control each time, so a drag by the user shows here without any stored copy.
int TTrackBar::Position() const { return static_cast<int>(::SendMessageW(bar_, TBM_GETPOS, 0, 0)); }

// std::clamp needs minimum <= maximum; for a range of 1 to 50, 80 becomes 50 and -3 becomes 1.
void TTrackBar::SetPosition(int position) {
  ::SendMessageW(bar_, TBM_SETPOS, TRUE, std::clamp(position, range_.minimum, range_.maximum));
}

}  // namespace kobanto::win32
