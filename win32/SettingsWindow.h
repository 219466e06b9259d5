#pragma once

#include <map>
#include <memory>

#include "Unit1/Tsetting.h"
#include "win32/FormWindow.h"
#include "win32/TSpinEdit.h"
#include "win32/TTrackBar.h"

namespace kobanto::win32 {

class Win32FolderChooser;

// The settings window "設定 -Kobanto Ver1.0-" in Win32: a fixed dialog frame with a close box
// only, its place, client area and controls those of the window's layout table
// (Unit1/TsettingLayout.h, placed by win32/SettingsLayout.h), built from the system's controls
// and our spin edit and track bar. A control the system does not create throws EOutOfResources
// (win32/WindowClass.h). Every control event raises its handler of the window
// logic inside the error report. It is a plain window, not a dialog: the message loop's dialog
// keys give Tab its order, Enter presses the button that has the focus and no other, and Esc does
// nothing. The focus is on OK when it opens and comes back to the last control that had it when
// the window is activated again.
class SettingsWindow : public FormWindowBase, public TsettingView {
 public:
  // chooser, when given, tells the folder edit the exact name of a chosen folder that the ANSI
  // code page cannot hold, so that the edit shows it as it is.
  explicit SettingsWindow(Tsetting& form, const Win32FolderChooser* chooser = nullptr);
  ~SettingsWindow() override;

  static std::unique_ptr<TsettingView> Make(Tsetting& form) {
    return std::make_unique<SettingsWindow>(form);
  }
  static Tsetting::ViewFactory Factory(const Win32FolderChooser& chooser) {
    return [&chooser](Tsetting& form) { return std::make_unique<SettingsWindow>(form, &chooser); };
  }

  void ShowWindow() override { FormWindowBase::ShowWindow(); }
  void HideWindow() override { FormWindowBase::HideWindow(); }
  bool WindowVisible() const override { return FormWindowBase::WindowVisible(); }

  bool Checked(Control control) const override;
  void SetChecked(Control control, bool checked) override;
  int Position(Control control) const override;
  void SetPosition(Control control, int position) override;
  // The folder edit's text when the ANSI code page cannot hold it throws EIniFileException
  // "保存先フォルダ %s は設定ファイルに保存できません": such a folder cannot be stored.
  std::string Text(Control control) const override;
  void SetText(Control control, const std::string& text) override;
  void SetEnabled(Control control, bool enabled) override;
  void SizeLabelsToText() override;

  // The control's window (a spin edit's edit box).
  HWND ControlHandle(Control control) const;

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Every control at its place at the window's new DPI, with the font for it.
  void LayOutControls() override;

 private:
  void CreateControls();
  void OnCommand(int id, int code, HWND control);
  void OnTrackBarScroll(HWND bar, int code);
  void OnRadioClick(Control radio);
  // Enter with no default button: presses the push button that has the focus.
  void PressFocusedButton();
  void SizeLabelToText(HWND label);
  // Runs a handler of the window logic inside the error report.
  void Raise(void (Tsetting::*handler)());

  Tsetting& form_;
  const Win32FolderChooser* chooser_;
  std::map<Control, HWND> controls_;
  std::unique_ptr<TSpinEdit> width_;
  std::unique_ptr<TSpinEdit> height_;
  std::unique_ptr<TTrackBar> percent_;
  std::unique_ptr<TTrackBar> quality_;
  HWND lastFocus_ = nullptr;
};

}  // namespace kobanto::win32
