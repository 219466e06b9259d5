#include "win32/TSpinEdit.h"

#include <commctrl.h>

#include "win32/ControlText.h"
#include "win32/Dpi.h"
#include "win32/WindowClass.h"

namespace kobanto::win32 {
namespace {

constexpr wchar_t kOwnerProperty[] = L"KobantoSpinEdit";
// The up-down's width in pixels: as narrow as its two arrows allow, so that four digits stay
// readable in the laid-out width of the box.
constexpr int kUpDownWidth = 11;
// The up-down's command identifier: the box's own plus this, out of the way of the window's.
constexpr int kUpDownIdOffset = 1000;
// The up-down's own range and position. The box steps itself and refuses every move of the
// up-down, whose position stays in the middle of its range so that both arrows always work.
constexpr int kUpDownMinimum = 0, kUpDownMaximum = 100, kUpDownPosition = 50;

TSpinEdit* OwnerOf(HWND window) {
  return static_cast<TSpinEdit*>(::GetPropW(window, kOwnerProperty));
}

WNDPROC Subclass(HWND window, WNDPROC procedure, TSpinEdit* owner) {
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

TSpinEdit::TSpinEdit(HWND parent, int id, RECT bounds, SpinRange range, HFONT font, int dpi)
    : range_(range) {
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  edit_ = CheckedWindow(
      ::CreateWindowExW(
          WS_EX_CLIENTEDGE, L"EDIT", L"",
          WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL | WS_CLIPCHILDREN,
          bounds.left, bounds.top, bounds.right, bounds.bottom, parent,
          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr),
      L"EDIT");
  ::SendMessageW(edit_, EM_LIMITTEXT, kSpinEditMaxChars, 0);
  upDown_ = CheckedWindow(
      ::CreateWindowExW(0, UPDOWN_CLASSW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, edit_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id + kUpDownIdOffset)),
                        instance, nullptr),
      UPDOWN_CLASSW);
  ::SendMessageW(upDown_, UDM_SETRANGE32, kUpDownMinimum, kUpDownMaximum);
  ::SendMessageW(upDown_, UDM_SETPOS32, 0, kUpDownPosition);
  Place(bounds, font, dpi);
  editProcedure_ = Subclass(edit_, &TSpinEdit::EditProcedure, this);
  upDownProcedure_ = Subclass(upDown_, &TSpinEdit::UpDownProcedure, this);
}

void TSpinEdit::Place(RECT bounds, HFONT font, int dpi) {
  ::MoveWindow(edit_, bounds.left, bounds.top, bounds.right, bounds.bottom, TRUE);
  ::SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  // The up-down sits inside the box's frame at its right end, as narrow as its arrows allow, and
  // the text stops short of it: so four digits stay readable in the laid-out width. (The control
  // takes a width of its own when it is created; it gets the box's here.)
  const int width = Scaled(kUpDownWidth, dpi);
  RECT client{};
  ::GetClientRect(edit_, &client);
  ::SetWindowPos(upDown_, nullptr, client.right - width, 0, width, client.bottom,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  // No left margin; a right margin the up-down's width.
  ::SendMessageW(edit_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, width));
}

TSpinEdit::~TSpinEdit() {
  Unsubclass(edit_, editProcedure_);
  Unsubclass(upDown_, upDownProcedure_);
}

std::string TSpinEdit::Text() const { return WindowHostTextLossy(edit_); }

void TSpinEdit::SetText(const std::string& text) { SetWindowHostText(edit_, text); }

void TSpinEdit::SetEnabled(bool enabled) {
  ::EnableWindow(edit_, enabled);
  ::EnableWindow(upDown_, enabled);
}

void TSpinEdit::LimitValue() {
  if (auto text = TextOnLeaving(Text(), range_)) SetText(*text);
}

void TSpinEdit::Step(int steps) {
  SetText(SteppedText(Text(), steps, range_));
  ::SendMessageW(edit_, EM_SETSEL, 0, -1);  // from 0 to the end: the whole text
}

LRESULT TSpinEdit::OnDeltaPos(int delta) {
  if (delta == 0 || !::IsWindowEnabled(edit_)) return TRUE;
  // A click on the buttons puts the focus into the box, as a click on its text would.
  if (::GetFocus() != edit_) ::SetFocus(edit_);
  Step(delta > 0 ? 1 : -1);
  return TRUE;
}

bool TSpinEdit::OnWheel(WPARAM wParam) {
  if (::GetFocus() != edit_) return true;
  const short delta = GET_WHEEL_DELTA_WPARAM(wParam);
  if (delta != 0) Step(delta > 0 ? 1 : -1);
  return true;
}

LRESULT CALLBACK TSpinEdit::EditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TSpinEdit* self = OwnerOf(window);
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
    case WM_NOTIFY: {
      // The up-down is the box's child and asks the box.
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->hwndFrom == self->upDown_ && header->code == UDN_DELTAPOS) {
        return self->OnDeltaPos(reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta);
      }
      return 0;
    }
    case WM_VSCROLL:
      if (reinterpret_cast<HWND>(lParam) == self->upDown_) return 0;
      break;
    default:
      break;
  }
  return ::CallWindowProcW(self->editProcedure_, window, message, wParam, lParam);
}

LRESULT CALLBACK TSpinEdit::UpDownProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
  TSpinEdit* self = OwnerOf(window);
  if (message == WM_MOUSEWHEEL) {
    self->OnWheel(wParam);
    return 0;
  }
  return ::CallWindowProcW(self->upDownProcedure_, window, message, wParam, lParam);
}

}  // namespace kobanto::win32
