#include "win32/SpinEdit.h"

#include <commctrl.h>

#include "win32/ControlText.h"

namespace kobanto::win32 {
namespace {

constexpr wchar_t kOwnerProperty[] = L"KobantoSpinEdit";
constexpr int kUpDownWidth = 16;

SpinEdit* OwnerOf(HWND window) {
  return static_cast<SpinEdit*>(::GetPropW(window, kOwnerProperty));
}

WNDPROC Subclass(HWND window, WNDPROC procedure, SpinEdit* owner) {
  ::SetPropW(window, kOwnerProperty, owner);
  return reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
}

void Unsubclass(HWND window, WNDPROC original) {
  if (!window) return;
  if (original) ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
  ::RemovePropW(window, kOwnerProperty);
}

}  // namespace

SpinEdit::SpinEdit(HWND parent, int id, RECT bounds, SpinRange range, HFONT font) : range_(range) {
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  // The edit box and the up-down side by side fill the laid-out box exactly.
  const int editWidth = bounds.right - kUpDownWidth;
  edit_ = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL,
                            bounds.left, bounds.top, editWidth, bounds.bottom, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  ::SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  ::SendMessageW(edit_, EM_LIMITTEXT, kSpinEditMaxChars, 0);
  // Narrow margins, so that four digits stay readable beside the buttons.
  ::SendMessageW(edit_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(1, 1));
  upDown_ = ::CreateWindowExW(0, UPDOWN_CLASSW, L"", WS_CHILD | WS_VISIBLE, bounds.left + editWidth,
                              bounds.top, kUpDownWidth, bounds.bottom, parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id + 1000)), instance,
                              nullptr);
  ::SendMessageW(upDown_, UDM_SETRANGE32, 0, 100);
  ::SendMessageW(upDown_, UDM_SETPOS32, 0, 50);
  ::SendMessageW(upDown_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit_), 0);
  editProcedure_ = Subclass(edit_, &SpinEdit::EditProcedure, this);
  upDownProcedure_ = Subclass(upDown_, &SpinEdit::UpDownProcedure, this);
}

SpinEdit::~SpinEdit() {
  Unsubclass(edit_, editProcedure_);
  Unsubclass(upDown_, upDownProcedure_);
}

std::string SpinEdit::Text() const { return WindowHostTextLossy(edit_); }

void SpinEdit::SetText(const std::string& text) { SetWindowHostText(edit_, text); }

void SpinEdit::SetEnabled(bool enabled) {
  ::EnableWindow(edit_, enabled);
  ::EnableWindow(upDown_, enabled);
}

void SpinEdit::LimitValue() {
  if (auto text = TextOnLeaving(Text(), range_)) SetText(*text);
}

void SpinEdit::Step(int steps) {
  SetText(SteppedText(Text(), steps, range_));
  ::SendMessageW(edit_, EM_SETSEL, 0, -1);
}

LRESULT SpinEdit::OnDeltaPos(int delta) {
  if (delta != 0 && ::IsWindowEnabled(edit_)) Step(delta > 0 ? 1 : -1);
  return TRUE;
}

bool SpinEdit::OnWheel(WPARAM wParam) {
  if (::GetFocus() != edit_) return true;
  const short delta = GET_WHEEL_DELTA_WPARAM(wParam);
  if (delta != 0) Step(delta > 0 ? 1 : -1);
  return true;
}

LRESULT CALLBACK SpinEdit::EditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  SpinEdit* self = OwnerOf(window);
  switch (message) {
    case WM_KEYDOWN:
      if (wParam == VK_UP || wParam == VK_DOWN) {
        self->Step(wParam == VK_UP ? 1 : -1);
        return 0;
      }
      // The box has no step of a page.
      if (wParam == VK_PRIOR || wParam == VK_NEXT) return 0;
      break;
    case WM_MOUSEWHEEL:
      self->OnWheel(wParam);
      return 0;
    default:
      break;
  }
  return ::CallWindowProcW(self->editProcedure_, window, message, wParam, lParam);
}

LRESULT CALLBACK SpinEdit::UpDownProcedure(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
  SpinEdit* self = OwnerOf(window);
  if (message == WM_MOUSEWHEEL) {
    self->OnWheel(wParam);
    return 0;
  }
  return ::CallWindowProcW(self->upDownProcedure_, window, message, wParam, lParam);
}

}  // namespace kobanto::win32
