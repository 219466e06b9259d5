#pragma once

#include <memory>

#include "Unit2/Thenkan.h"
#include "qt/FormWidget.h"

namespace kobanto::qt {

// The completion window "変換終了" in Qt: an empty window of 240 x 55 pixels outside, at 192, 107.
class CompletionWindow : public FormWidget, public FormWindow {
  Q_OBJECT

 public:
  explicit CompletionWindow(Thenkan& form);

  void ShowWindow() override { show(); }
  void HideWindow() override { hide(); }
  bool WindowVisible() const override { return isVisible(); }

  static std::unique_ptr<FormWindow> Make(Thenkan& form) {
    return std::make_unique<CompletionWindow>(form);
  }
};

}  // namespace kobanto::qt
