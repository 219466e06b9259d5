#pragma once

#include <memory>

#include "Unit1/Tsetting.h"
#include "win32/FormWindow.h"

namespace kobanto::win32 {

// The settings window "設定 -Kobanto Ver1.0-" in Win32: a fixed frame with a close box only, the
// client area 362 x 217 at 229, 108.
class SettingsWindow : public FormWindowBase, public TsettingView {
 public:
  explicit SettingsWindow(Tsetting& form);

  static std::unique_ptr<TsettingView> Make(Tsetting& form) {
    return std::make_unique<SettingsWindow>(form);
  }

  void ShowWindow() override { FormWindowBase::ShowWindow(); }
  void HideWindow() override { FormWindowBase::HideWindow(); }
  bool WindowVisible() const override { return FormWindowBase::WindowVisible(); }

  bool Checked(Control control) const override;
  void SetChecked(Control control, bool checked) override;
  int Position(Control control) const override;
  void SetPosition(Control control, int position) override;
  std::string Text(Control control) const override;
  void SetText(Control control, const std::string& text) override;
  void SetEnabled(Control control, bool enabled) override;
  void SizeLabelsToText() override;
};

}  // namespace kobanto::win32
