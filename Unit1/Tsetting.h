#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Unit1/SpinEditRules.h"
#include "Unit1/TsettingLayout.h"
#include "Unit1/TsettingView.h"
#include "platform/Application.h"
#include "platform/CommandLine.h"
#include "platform/FolderChooser.h"
#include "settings/Settings.h"

namespace kobanto {

namespace settings {
class TIniFile;
}

// What the settings window needs from start-up.
struct TsettingContext {
  const CommandLine& commandLine;
  std::string exeFolder;
  FolderChooser& chooser;
};

// The settings window "設定 -Kobanto Ver1.0-", the program's main window, whatever toolkit shows
// it. Its controls hold the eight settings between loading and OK; OK writes them all and ends
// the program, Cancel and the close box end it without writing.
class Tsetting : public TForm {
 public:
  using ViewFactory = std::function<std::unique_ptr<TsettingView>(Tsetting&)>;

  Tsetting(Application& application, const TsettingContext& context, const ViewFactory& makeView);
  ~Tsetting() override;

  FormWindow& Window() const override { return *view_; }
  TsettingView& View() const { return *view_; }

  // Loads the settings file into the controls, or creates it, in settings mode only.
  void FormCreate() override;

  void okClick();
  void sansyou1Click();
  void TrackBarCompressChange();
  // The enabling rule of the two modes: each control the layout enables by a radio button (the
  // percent bar by RadioButton1, the size boxes by RadioButton2) is enabled while that one is
  // checked. Raised whenever a radio button becomes checked.
  void RadioButton1Click();
  // A user's click on a radio button, or the arrow key that moves the focus onto it: checks it
  // unless it is checked already (CheckRadioButton). The view reports it and shows what it is told.
  void RadioButtonClicked(Control radio);
  void TrackBar1Change();
  void Button1Click();

 private:
  void LoadSettings(const settings::TIniFile& ini, const std::string& defaultFolder);
  // The eight values as the controls show them.
  settings::SettingsValues ShownValues() const;
  void ShowPercent(Control label, Control bar);
  int SpinEditValue(Control control) const;
  void SetSpinEditValue(Control control, int value);
  void LimitSpinEdit(Control control);
  // The radio buttons' rule, for a click and for loading alike: checking one clears the other and
  // then raises RadioButton1Click; clearing one raises nothing (so both may be clear after
  // loading); setting the state a button already has does nothing.
  void CheckRadioButton(Control radio, bool checked);

  TsettingContext context_;
  std::unique_ptr<TsettingView> view_;
};

}  // namespace kobanto
