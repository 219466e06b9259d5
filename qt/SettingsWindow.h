#pragma once

#include <memory>

#include "Unit1/Tsetting.h"
#include "qt/FormWidget.h"

namespace Ui {
class Tsetting;
}

namespace kobanto::qt {

// The settings window in Qt: the Designer form forms/Tsetting.ui (which a test holds to the
// window's layout table, Unit1/TsettingLayout.h) with our own track bar, spin edit and radio
// button controls, a fixed frame with a close box only, at the table's place with its client area.
// Every control event raises its handler of the window logic inside the error report; a radio
// button's click goes to Tsetting::RadioButtonClicked, which sets the buttons' states.
class SettingsWindow : public FormWidget, public TsettingView {
  Q_OBJECT

 public:
  explicit SettingsWindow(Tsetting& form);
  ~SettingsWindow() override;

  static std::unique_ptr<TsettingView> Make(Tsetting& form) {
    return std::make_unique<SettingsWindow>(form);
  }

  void ShowWindow() override { show(); }
  void HideWindow() override { hide(); }
  bool WindowVisible() const override { return isVisible(); }

  bool Checked(Control control) const override;
  void SetChecked(Control control, bool checked) override;
  int Position(Control control) const override;
  void SetPosition(Control control, int position) override;
  std::string Text(Control control) const override;
  void SetText(Control control, const std::string& text) override;
  void SetEnabled(Control control, bool enabled) override;
  void SizeLabelsToText() override;

 private:
  void ConnectHandlers(Tsetting& form);
  QWidget* Widget(Control control) const;

  std::unique_ptr<Ui::Tsetting> ui_;
};

}  // namespace kobanto::qt
