/*
 * Builds the settings window from the layout table kSettingsLayout and lets the window logic
 * Tsetting read and drive its controls. The constructor creates every control in table order:
 * check boxes, radio buttons, buttons, labels and the edit directly, the two spin edits and two
 * track bars through their own classes. Each control's window is recorded in controls_, keyed by
 * Control. It then sets the laid-out checks and enabled states, and puts the focus on OK. Messages
 * reach OnMessage, which sends control commands to OnCommand and track bar scrolls to
 * OnTrackBarScroll, and these raise the form's handlers under App().Guard. lastFocus_ is shared by
 * activation and focus handling, so the focus returns to the control that last had it.
 */
#include "win32/SettingsWindow.h"

#include <commctrl.h>

#include <stdexcept>

#include "platform/Errors.h"
#include "platform/Text.h"
#include "platform/windows/AnsiText.h"
#include "win32/ControlText.h"
#include "win32/Dpi.h"
#include "win32/SettingsLayout.h"
#include "win32/Win32FolderChooser.h"
#include "win32/WindowClass.h"

namespace kobanto::win32 {
namespace {

// Without WS_CLIPCHILDREN, as a dialog: the window paints the face under the group box, which
// draws only its frame and caption.
constexpr DWORD kStyle = WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;

// Must run before any control is created: the track bar and up-down classes are registered by this
// call.
void RegisterControlClasses() {
  INITCOMMONCONTROLSEX classes{sizeof classes,
                               ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_UPDOWN_CLASS};
  ::InitCommonControlsEx(&classes);
}

// What CreateControls passes to CreateWindowExW for a control it creates directly.
struct ClassAndStyle {
  const wchar_t* className;
  DWORD style;
  DWORD exStyle;
};

// Only the plain kinds; track bars and spin edits are built by their own classes, and asking for
// them throws logic_error.
ClassAndStyle ClassAndStyleOf(const ControlLayout& layout) {
  // Each focusable control starts a group of its own, so the dialog keys' arrows do not move the
  // focus from it to a neighbour, and Tab stops at it.
  constexpr DWORD kFocusable = WS_TABSTOP | WS_GROUP;
  switch (layout.kind) {
    case ControlKind::kButton:
      // BS_NOTIFY: the button that has the focus is drawn as the one Enter presses.
      return {L"BUTTON", kFocusable | BS_PUSHBUTTON | BS_NOTIFY, 0};
    case ControlKind::kEdit:
      return {L"EDIT", kFocusable | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    case ControlKind::kCheckBox:
      return {L"BUTTON", kFocusable | BS_AUTOCHECKBOX, 0};
    // Not a tab stop; its WS_GROUP still closes off the group before it.
    case ControlKind::kGroupBox:
      return {L"BUTTON", WS_GROUP | BS_GROUPBOX, 0};
    case ControlKind::kRadioButton:
      // Checked by us, not by the button: a click on the checked one must raise nothing. The
      // first one starts the group in which the arrow keys move; only the checked one is a tab
      // stop (SetChecked).
      return {
          L"BUTTON",
          (layout.control == Control::RadioButton1 ? WS_GROUP : 0u) | BS_RADIOBUTTON | BS_NOTIFY,
          0};
    // SS_NOPREFIX: an "&" in a caption shows as itself instead of underlining the next character.
    case ControlKind::kLabel:
      return {L"STATIC", SS_LEFT | SS_NOPREFIX, 0};
    // These fall through to the throw; CreateControls never passes them here.
    case ControlKind::kTrackBar:
    case ControlKind::kSpinEdit:
      break;
  }
  throw std::logic_error("not a plain control");
}

// Decided by the layout table, not by the window's class or style.
bool IsRadio(Control control) { return LayoutOf(control).kind == ControlKind::kRadioButton; }

// Checks or clears a radio button; only a checked one is a tab stop, so that Tab reaches the group
// at its checked button.
void SetRadioState(HWND button, bool checked) {
  ::SendMessageW(button, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  const LONG_PTR style = ::GetWindowLongPtrW(button, GWL_STYLE);
  ::SetWindowLongPtrW(button, GWL_STYLE, checked ? style | WS_TABSTOP : style & ~WS_TABSTOP);
}

// The three push buttons: they take the default-button look while focused, and Enter may press
// them.
bool IsPushButton(int id) {
  return id == ControlId(Control::ok) || id == ControlId(Control::sansyou1) ||
         id == ControlId(Control::Button1);
}

// The frame's place and the client area's size, from the window's layout (at 96 DPI).
RECT WindowPlace() {
  const LayoutRect place = kSettingsWindow.place;
  // Right and bottom carry the client area's width and height, as the comment above says, not
  // edges.
  return RECT{place.left, place.top, place.width, place.height};
}

// The control's place in the window's client area at the window's DPI, as left, top, width,
// height.
RECT ScaledPlace(const ControlLayout& layout, int dpi) {
  // PlaceInWindow has already added the group box's offset, so a group member's offset is scaled
  // together with its size.
  return ScaledBounds(PlaceInWindow(layout), dpi);
}

}  // namespace

SettingsWindow::SettingsWindow(Tsetting& form, const Win32FolderChooser* chooser)
    : FormWindowBase(form, HostText(kSettingsWindow.caption), kStyle, kExStyle,
                     Placement{WindowPlace(), true}),
      form_(form),
      chooser_(chooser) {
  // Before CreateControls, which creates track bars and up-downs.
  RegisterControlClasses();
  CreateControls();
  // The initial states as laid out; the window logic does not exist yet, so nothing is raised.
  for (const ControlLayout& layout : kSettingsLayout) {
    // Only radio buttons and check boxes carry a check; for a radio, SetChecked also sets whether
    // it is a tab stop.
    if (layout.kind == ControlKind::kRadioButton || layout.kind == ControlKind::kCheckBox) {
      SetChecked(layout.control, InitiallyChecked(layout));
    }
    // Controls are created enabled, so only the disabled ones need a call.
    if (!InitiallyEnabled(layout)) SetEnabled(layout.control, false);
  }
  // at() throws if OK was not created. Stored in lastFocus_ so that WM_ACTIVATE and WM_SETFOCUS
  // give the focus back to OK until another control takes it.
  lastFocus_ = controls_.at(Control::ok);
  ::SetFocus(lastFocus_);
}

SettingsWindow::~SettingsWindow() = default;

// Creates the controls in table order, which is also their Z order and so the order Tab follows.
void SettingsWindow::CreateControls() {
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  for (const ControlLayout& layout : kSettingsLayout) {
    const RECT place = ScaledPlace(layout, WindowDpi());
    const int id = ControlId(layout.control);
    HWND handle = nullptr;
    // For a spin edit, controls_ records the edit box, not the up-down, so ControlHandle and the
    // focus work with the box. Any spin edit other than SpinEditWidth is stored as height_.
    if (layout.kind == ControlKind::kSpinEdit) {
      auto spin =
          std::make_unique<TSpinEdit>(Handle(), id, place, RangeOf(layout), Font(), WindowDpi());
      spin->SetText(InitialText(layout));
      handle = spin->Edit();
      (layout.control == Control::SpinEditWidth ? width_ : height_) = std::move(spin);
    } else if (layout.kind == ControlKind::kTrackBar) {
      // Any track bar other than TrackBar1 is stored as quality_.
      auto bar = std::make_unique<TTrackBar>(Handle(), id, place, RangeOf(layout),
                                             InitialPosition(layout), Font(), WindowDpi());
      handle = bar->Handle();
      (layout.control == Control::TrackBar1 ? percent_ : quality_) = std::move(bar);
    } else {
      const ClassAndStyle kind = ClassAndStyleOf(layout);
      // CheckedWindow throws when the system creates no window. The control id becomes the id that
      // WM_COMMAND carries.
      handle = CheckedWindow(
          ::CreateWindowExW(kind.exStyle, kind.className, L"", WS_CHILD | WS_VISIBLE | kind.style,
                            place.left, place.top, place.right, place.bottom, Handle(),
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr),
          kind.className);
      ::SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
      SetWindowHostText(handle, HostText(InitialText(layout)));
    }
    // Recorded only after creation succeeded; a control whose window failed was thrown out of the
    // loop and never enters the map.
    controls_[layout.control] = handle;
  }
}

// Throws logic_error for a control with no window, as for one asked for before CreateControls has
// reached it.
HWND SettingsWindow::ControlHandle(Control control) const {
  auto found = controls_.find(control);
  if (found == controls_.end()) throw std::logic_error("no such control");
  return found->second;
}

// Checked only at BST_CHECKED; an indeterminate state reads as unchecked.
bool SettingsWindow::Checked(Control control) const {
  return ::SendMessageW(ControlHandle(control), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void SettingsWindow::SetChecked(Control control, bool checked) {
  HWND button = ControlHandle(control);
  // A check box takes the check alone; a radio also gains or loses its tab stop.
  if (!IsRadio(control)) {
    ::SendMessageW(button, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    return;
  }
  SetRadioState(button, checked);
}

// Only the two track bars have a position; any other control throws logic_error.
int SettingsWindow::Position(Control control) const {
  if (control == Control::TrackBar1) return percent_->Position();
  if (control == Control::TrackBarCompress) return quality_->Position();
  throw std::logic_error("the control is not a track bar");
}

void SettingsWindow::SetPosition(Control control, int position) {
  if (control == Control::TrackBar1) {
    percent_->SetPosition(position);
  } else if (control == Control::TrackBarCompress) {
    quality_->SetPosition(position);
  } else {
    throw std::logic_error("the control is not a track bar");
  }
}

// Spin edits read their box lossily. Any other control gives its host text when that converts
// exactly, or else a lossy one.
std::string SettingsWindow::Text(Control control) const {
  if (control == Control::SpinEditWidth) return width_->Text();
  if (control == Control::SpinEditHeight) return height_->Text();
  HWND handle = ControlHandle(control);
  if (auto text = WindowHostText(handle)) return *text;
  // Only the folder edit refuses lossy text, because such a folder cannot be stored. The message
  // gets both the lossy host text and the UTF-8 form, with "?" when that conversion fails.
  if (control == Control::Edit1) {
    // The refusal names the folder in its true characters; its host text has "?" in their place.
    throw EIniFileException(MessageText(msg::kSaveFolderNotStorable, WindowHostTextLossy(handle)),
                            ShownText(msg::kSaveFolderNotStorable,
                                      windows::Narrow(WindowTextW(handle), CP_UTF8).value_or("?")));
  }
  // Any control other than the folder edit returns its text with the lost characters replaced.
  return WindowHostTextLossy(handle);
}

void SettingsWindow::SetText(Control control, const std::string& text) {
  if (control == Control::SpinEditWidth) return width_->SetText(text);
  if (control == Control::SpinEditHeight) return height_->SetText(text);
  HWND handle = ControlHandle(control);
  // With a chooser, the folder edit may get the exact wide name of a chosen folder whose host text
  // lost characters. That name is set through SetWindowTextW, so nothing is lost.
  if (control == Control::Edit1 && chooser_) {
    if (auto exact = chooser_->ExactFolder(text)) {
      ::SetWindowTextW(handle, exact->c_str());
      return;
    }
  }
  // Reached without a chooser, for other controls, or when the chooser knows no exact name for
  // text.
  SetWindowHostText(handle, text);
  // A label takes the size of its caption.
  if (LayoutOf(control).kind == ControlKind::kLabel) SizeLabelToText(handle);
}

// Spin edits enable or disable the box and its up-down together.
void SettingsWindow::SetEnabled(Control control, bool enabled) {
  if (control == Control::SpinEditWidth) return width_->SetEnabled(enabled);
  if (control == Control::SpinEditHeight) return height_->SetEnabled(enabled);
  ::EnableWindow(ControlHandle(control), enabled);
}

// Runs when the window's DPI changes. Spin edits and track bars place their own parts; then labels
// are resized to their captions in the new font, replacing the laid-out width.
void SettingsWindow::LayOutControls() {
  for (const ControlLayout& layout : kSettingsLayout) {
    const RECT place = ScaledPlace(layout, WindowDpi());
    if (layout.kind == ControlKind::kSpinEdit) {
      (layout.control == Control::SpinEditWidth ? width_ : height_)
          ->Place(place, Font(), WindowDpi());
    } else if (layout.kind == ControlKind::kTrackBar) {
      (layout.control == Control::TrackBar1 ? percent_ : quality_)
          ->Place(place, Font(), WindowDpi());
    } else {
      HWND handle = ControlHandle(layout.control);
      ::MoveWindow(handle, place.left, place.top, place.right, place.bottom, TRUE);
      ::SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), TRUE);
    }
  }
  // After the font is set on every control, since label sizes are measured in that font.
  SizeLabelsToText();
}

void SettingsWindow::SizeLabelsToText() {
  for (const ControlLayout& layout : kSettingsLayout) {
    if (layout.kind == ControlKind::kLabel) SizeLabelToText(ControlHandle(layout.control));
  }
}

// Measures the caption as one line and resizes the label to it, keeping its position; the label
// then repaints.
void SettingsWindow::SizeLabelToText(HWND label) {
  const std::wstring text = WindowTextW(label);
  HDC dc = ::GetDC(label);
  // The label's DC is not set to the window's font by itself; selecting Font() measures the text
  // in the font the label draws with.
  HGDIOBJ previous = ::SelectObject(dc, Font());
  RECT extent{0, 0, 0, 0};
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &extent,
              DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX | DT_LEFT);
  ::SelectObject(dc, previous);
  ::ReleaseDC(label, dc);
  ::SetWindowPos(label, nullptr, 0, 0, extent.right - extent.left, extent.bottom - extent.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ::InvalidateRect(label, nullptr, TRUE);
}

// The form reference is copied into the lambda, and the handler runs inside Guard, which puts what
// it throws into the error report.
void SettingsWindow::Raise(void (Tsetting::*handler)()) {
  Tsetting& form = form_;
  form.App().Guard([&form, handler] { (form.*handler)(); });
}

LRESULT SettingsWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
      return 0;
    case WM_HSCROLL:
      OnTrackBarScroll(reinterpret_cast<HWND>(lParam), LOWORD(wParam));
      return 0;
    case WM_ACTIVATE:
      // Going inactive: the focused control is remembered only if it is one of this window's, so
      // activation gives it back.
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = ::GetFocus();
        if (focus && ::IsChild(Handle(), focus)) lastFocus_ = focus;
        return 0;
      }
      // Activated again: the focus goes back to the last control instead of resting on the frame.
      if (lastFocus_) ::SetFocus(lastFocus_);
      return 0;
    // The frame given the focus directly passes it on in the same way.
    case WM_SETFOCUS:
      if (lastFocus_) ::SetFocus(lastFocus_);
      return 0;
    default:
      return FormWindowBase::OnMessage(message, wParam, lParam);
  }
}

void SettingsWindow::OnCommand(int id, int code, HWND control) {
  // Commands sent while the controls are still being created, as when their text is set, are
  // ignored until both spin edits exist.
  if (!width_ || !height_) return;  // still being built
  if (!control) {
    // Enter and Esc from the dialog keys: no default button, no cancel button.
    if (id == IDOK) PressFocusedButton();
    return;
  }
  // Leaving a spin edit pulls its text into range.
  if (id == ControlId(Control::SpinEditWidth) && code == EN_KILLFOCUS) return width_->LimitValue();
  if (id == ControlId(Control::SpinEditHeight) && code == EN_KILLFOCUS) {
    return height_->LimitValue();
  }
  // A focused push button is drawn as the default one and loses that look when the focus leaves,
  // so the button Enter presses is visible.
  if ((code == BN_SETFOCUS || code == BN_KILLFOCUS) && IsPushButton(id)) {
    ::SendMessageW(control, BM_SETSTYLE, code == BN_SETFOCUS ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON,
                   TRUE);
    return;
  }
  // The arrow keys move the focus between the radio buttons; the one reached is checked, as a
  // click would.
  if (code == BN_SETFOCUS && id == ControlId(Control::RadioButton1)) {
    return OnRadioClick(Control::RadioButton1);
  }
  if (code == BN_SETFOCUS && id == ControlId(Control::RadioButton2)) {
    return OnRadioClick(Control::RadioButton2);
  }
  // Anything but a click is dropped from here on, including change notifications from the edit.
  if (code != BN_CLICKED) return;
  if (id == ControlId(Control::ok)) return Raise(&Tsetting::okClick);
  if (id == ControlId(Control::Button1)) return Raise(&Tsetting::Button1Click);
  if (id == ControlId(Control::sansyou1)) return Raise(&Tsetting::sansyou1Click);
  if (id == ControlId(Control::RadioButton1)) return OnRadioClick(Control::RadioButton1);
  if (id == ControlId(Control::RadioButton2)) return OnRadioClick(Control::RadioButton2);
}

// The radio buttons are BS_RADIOBUTTON, so their checks change only when the window logic calls
// SetChecked.
void SettingsWindow::OnRadioClick(Control radio) {
  // The window logic decides what the click does.
  Tsetting& form = form_;
  form.App().Guard([&form, radio] { form.RadioButtonClicked(radio); });
}

// Every other scroll code, line, page or thumb track, raises the change, so a drag raises it at
// each step.
void SettingsWindow::OnTrackBarScroll(HWND bar, int code) {
  // The end of a drag or of a key press moves nothing.
  if (code == TB_ENDTRACK || !percent_ || !quality_) return;
  if (bar == percent_->Handle()) return Raise(&Tsetting::TrackBar1Change);
  if (bar == quality_->Handle()) return Raise(&Tsetting::TrackBarCompressChange);
}

// Only the three push buttons can be pressed; with the focus anywhere else, Enter does nothing.
void SettingsWindow::PressFocusedButton() {
  HWND focus = ::GetFocus();
  for (Control button : {Control::ok, Control::sansyou1, Control::Button1}) {
    if (focus == ControlHandle(button)) {
      ::SendMessageW(focus, BM_CLICK, 0, 0);
      return;
    }
  }
}

}  // namespace kobanto::win32
