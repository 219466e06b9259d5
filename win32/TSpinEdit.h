#pragma once

#include <windows.h>

#include <string>

#include "Unit1/SpinEditRules.h"

namespace kobanto::win32 {

// The spin edit: an edit box of at most four characters, the size of the laid-out box, with an
// up-down control inside its frame at the right. Its text is the truth, after
// the rules of Unit1/SpinEditRules.h: any text may be typed or pasted up to the limit; the up-down
// buttons, the Up and Down keys and the mouse wheel while the box has the focus step it by 1
// within the range; Page Up and Page Down do nothing; leaving the box limits a number outside the
// range.
class TSpinEdit {
 public:
  // bounds holds left, top, width, height; bounds and font are at the window's DPI, dpi. Throws
  // EOutOfResources when the system creates no control (win32/WindowClass.h).
  TSpinEdit(HWND parent, int id, RECT bounds, SpinRange range, HFONT font, int dpi);
  TSpinEdit(const TSpinEdit&) = delete;
  TSpinEdit& operator=(const TSpinEdit&) = delete;
  ~TSpinEdit();

  HWND Edit() const { return edit_; }
  HWND UpDown() const { return upDown_; }
  // Places the box anew (the window moved to a monitor of another scale): bounds and font at dpi.
  void Place(RECT bounds, HFONT font, int dpi);

  std::string Text() const;
  // Sets the text as it stands, as typing it would.
  void SetText(const std::string& text);
  void SetEnabled(bool enabled);

  // What leaving the box does: a number outside the range becomes the nearest bound.
  void LimitValue();
  // Moves the value by steps within the range and selects the new text.
  void Step(int steps);

  // The up-down's request to move by delta (UDN_DELTAPOS); the box steps itself and the up-down's
  // own position never changes, so the answer is always "refused".
  LRESULT OnDeltaPos(int delta);

 private:
  static LRESULT CALLBACK EditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK UpDownProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // The wheel steps the box only while it has the focus.
  bool OnWheel(WPARAM wParam);

  SpinRange range_;
  HWND edit_ = nullptr;
  HWND upDown_ = nullptr;
  WNDPROC editProcedure_ = nullptr;
  WNDPROC upDownProcedure_ = nullptr;
};

}  // namespace kobanto::win32
