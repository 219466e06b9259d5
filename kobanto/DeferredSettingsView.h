#pragma once

#include <memory>
#include <string>
#include <utility>

#include "Unit1/Tsetting.h"
#include "Unit1/TsettingView.h"

namespace kobanto {

// A settings view whose window is made by the factory the first time anything asks for it, and
// that then passes every call on unchanged. In conversion mode nothing asks: the hidden window's
// widgets, and the fonts they would load, are never made. A window never made is not visible, and
// hiding it changes nothing.
class DeferredSettingsView : public TsettingView {
 public:
  DeferredSettingsView(Tsetting& form, Tsetting::ViewFactory make)
      : form_(form), make_(std::move(make)) {}

  // A factory that defers the window the given factory makes.
  static Tsetting::ViewFactory Around(Tsetting::ViewFactory make) {
    return [make = std::move(make)](Tsetting& form) -> std::unique_ptr<TsettingView> {
      return std::make_unique<DeferredSettingsView>(form, make);
    };
  }

  void ShowWindow() override { View().ShowWindow(); }
  void HideWindow() override {
    if (view_) view_->HideWindow();
  }
  bool WindowVisible() const override { return view_ && view_->WindowVisible(); }
  bool Checked(Control control) const override { return View().Checked(control); }
  void SetChecked(Control control, bool checked) override { View().SetChecked(control, checked); }
  int Position(Control control) const override { return View().Position(control); }
  void SetPosition(Control control, int position) override {
    View().SetPosition(control, position);
  }
  std::string Text(Control control) const override { return View().Text(control); }
  void SetText(Control control, const std::string& text) override { View().SetText(control, text); }
  void SetEnabled(Control control, bool enabled) override { View().SetEnabled(control, enabled); }
  void SizeLabelsToText() override { View().SizeLabelsToText(); }

 private:
  TsettingView& View() const {
    if (!view_) view_ = make_(form_);
    return *view_;
  }

  Tsetting& form_;
  Tsetting::ViewFactory make_;
  mutable std::unique_ptr<TsettingView> view_;
};

}  // namespace kobanto
