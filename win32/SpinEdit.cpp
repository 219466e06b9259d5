/*
 * An edit box with an up-down control inside its frame, keeping a number within a SpinRange. The
 * box is the parent's child with the given id, and the up-down is the box's child with id + 1000.
 * Both are subclassed, and the SpinEdit is found from either through a window property. Arrow
 * keys, the wheel and the up-down's buttons all go through Step, which rewrites the text with
 * SteppedText. LimitValue, called by the owner when the box loses the focus, applies
 * TextOnLeaving. The destructor restores both original procedures and removes the property.
 */
#include "win32/SpinEdit.h"

#include <commctrl.h>

#include "win32/ControlText.h"
#include "win32/Dpi.h"

namespace kobanto::win32 {
namespace {

constexpr wchar_t kOwnerProperty[] = L"KobantoSpinEdit";
// At 96 DPI; Place scales it.
constexpr int kUpDownWidth = 11;

SpinEdit* OwnerOf(HWND window) {
  return static_cast<SpinEdit*>(::GetPropW(window, kOwnerProperty));
}

// The property is set before the procedure, so the new procedure finds its owner from its first
// message.
WNDPROC Subclass(HWND window, WNDPROC procedure, SpinEdit* owner) {
  ::SetPropW(window, kOwnerProperty, owner);
  return reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
}

// Skips a window that was never created, and restores the procedure only when one was saved.
void Unsubclass(HWND window, WNDPROC original) {
  if (!window) return;
  if (original) ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
  ::RemovePropW(window, kOwnerProperty);
}

}  // namespace

SpinEdit::SpinEdit(HWND parent, int id, RECT bounds, SpinRange range, HFONT font, int dpi)
    : range_(range) {
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  edit_ = ::CreateWindowExW(
      WS_EX_CLIENTEDGE, L"EDIT", L"",
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL | WS_CLIPCHILDREN, bounds.left,
      bounds.top, bounds.right, bounds.bottom, parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  ::SendMessageW(edit_, EM_LIMITTEXT, kSpinEditMaxChars, 0);
  // A child of the box, so its notifications go to the box's procedure as WM_NOTIFY instead of to
  // the parent.
  upDown_ = ::CreateWindowExW(0, UPDOWN_CLASSW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, edit_,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id + 1000)), instance,
                              nullptr);
  ::SendMessageW(upDown_, UDM_SETRANGE32, 0, 100);
  ::SendMessageW(upDown_, UDM_SETPOS32, 0, 50);
  Place(bounds, font, dpi);
  // Subclassed after Place, so the placing messages reach only the original procedures.
  editProcedure_ = Subclass(edit_, &SpinEdit::EditProcedure, this);
  upDownProcedure_ = Subclass(upDown_, &SpinEdit::UpDownProcedure, this);
}

void SpinEdit::Place(RECT bounds, HFONT font, int dpi) {
  ::MoveWindow(edit_, bounds.left, bounds.top, bounds.right, bounds.bottom, TRUE);
  ::SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  // The up-down sits inside the box's frame at its right end, as narrow as its arrows allow, and
  // the text stops short of it: so four digits stay readable in the laid-out width. (The control
  // takes a width of its own when it is created; it gets the box's here.)
  const int width = Scaled(kUpDownWidth, dpi);
  // Taken from the box's client area after the move, so the up-down sits inside the client edge.
  RECT client{};
  ::GetClientRect(edit_, &client);
  ::SetWindowPos(upDown_, nullptr, client.right - width, 0, width, client.bottom,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  ::SendMessageW(edit_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, width));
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

// Rewrites the text only when TextOnLeaving returns a replacement.
void SpinEdit::LimitValue() {
  if (auto text = TextOnLeaving(Text(), range_)) SetText(*text);
}

// Selects all after a step, so typing replaces the new value.
void SpinEdit::Step(int steps) {
  SetText(SteppedText(Text(), steps, range_));
  ::SendMessageW(edit_, EM_SETSEL, 0, -1);
}

LRESULT SpinEdit::OnDeltaPos(int delta) {
  // TRUE keeps the up-down from moving its own position, so only the text holds the value; a zero
  // delta or a disabled box changes nothing.
  if (delta == 0 || !::IsWindowEnabled(edit_)) return TRUE;
  // A click on the buttons puts the focus into the box, as a click on its text would.
  if (::GetFocus() != edit_) ::SetFocus(edit_);
  Step(delta > 0 ? 1 : -1);
  return TRUE;
}

bool SpinEdit::OnWheel(WPARAM wParam) {
  // Wheel turns over a box without the focus are swallowed, not passed on, so only the focused box
  // changes.
  if (::GetFocus() != edit_) return true;
  const short delta = GET_WHEEL_DELTA_WPARAM(wParam);
  // Any positive delta steps up by one, whatever its size.
  if (delta != 0) Step(delta > 0 ? 1 : -1);
  return true;
}

LRESULT CALLBACK SpinEdit::EditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  SpinEdit* self = OwnerOf(window);
  switch (message) {
    case WM_KEYDOWN:
      // Up and Down step the value instead of moving the caret.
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
      // The up-down's own scroll messages are dropped; the value moves through UDN_DELTAPOS only.
      if (reinterpret_cast<HWND>(lParam) == self->upDown_) return 0;
      break;
    default:
      break;
  }
  return ::CallWindowProcW(self->editProcedure_, window, message, wParam, lParam);
}

LRESULT CALLBACK SpinEdit::UpDownProcedure(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
  SpinEdit* self = OwnerOf(window);
  // A wheel turn over the up-down acts as it would over the box.
  if (message == WM_MOUSEWHEEL) {
    self->OnWheel(wParam);
    return 0;
  }
  return ::CallWindowProcW(self->upDownProcedure_, window, message, wParam, lParam);
}

}  // namespace kobanto::win32
