/*
 * Wraps a horizontal trackbar common control with a fixed range of 0 to 100. The constructor sets
 * the range, ticks and step sizes, then calls Place and SetPosition in that order. Place is called
 * again when the bar moves to another dpi, and Position reads the control rather than a stored
 * value.
 */
#include "win32/TrackBar.h"

#include <commctrl.h>

#include <algorithm>

#include "win32/Dpi.h"

namespace kobanto::win32 {
namespace {

constexpr int kMinimum = 0;
constexpr int kMaximum = 100;
// Thumb length at 96 DPI, scaled in Place.
constexpr int kThumbLength = 20;

}  // namespace

TrackBar::TrackBar(HWND parent, int id, RECT bounds, int position, HFONT font, int dpi) {
  bar_ = ::CreateWindowExW(0, TRACKBAR_CLASSW, L"",
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | TBS_HORZ | TBS_BOTTOM |
                               TBS_AUTOTICKS | TBS_FIXEDLENGTH,
                           bounds.left, bounds.top, bounds.right, bounds.bottom, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           ::GetModuleHandleW(nullptr), nullptr);
  ::SendMessageW(bar_, TBM_SETRANGEMIN, FALSE, kMinimum);
  ::SendMessageW(bar_, TBM_SETRANGEMAX, FALSE, kMaximum);
  ::SendMessageW(bar_, TBM_SETTICFREQ, 10, 0);
  ::SendMessageW(bar_, TBM_SETLINESIZE, 0, 1);
  ::SendMessageW(bar_, TBM_SETPAGESIZE, 0, 10);
  Place(bounds, font, dpi);
  // Runs after the range is set, so the control limits the position to 0..100 and not to an
  // earlier range.
  SetPosition(position);
}

void TrackBar::Place(RECT bounds, HFONT font, int dpi) {
  ::MoveWindow(bar_, bounds.left, bounds.top, bounds.right, bounds.bottom, TRUE);
  ::SendMessageW(bar_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  ::SendMessageW(bar_, TBM_SETTHUMBLENGTH, static_cast<WPARAM>(Scaled(kThumbLength, dpi)), 0);
}

int TrackBar::Position() const { return static_cast<int>(::SendMessageW(bar_, TBM_GETPOS, 0, 0)); }

// For example, 130 becomes 100 and -5 becomes 0 before the control sees it.
void TrackBar::SetPosition(int position) {
  ::SendMessageW(bar_, TBM_SETPOS, TRUE, std::clamp(position, kMinimum, kMaximum));
}

}  // namespace kobanto::win32
