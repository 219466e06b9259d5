#pragma once

#include <memory>

#include "Unit2/Thenkan.h"
#include "win32/FormWindow.h"

namespace kobanto::win32 {

// The completion window "変換終了": a plain resizable window without controls, 240 x 55 pixels
// outside, at 192, 107 (at 96 DPI, scaled by the window's DPI).
class CompletionWindow : public FormWindowBase {
 public:
  explicit CompletionWindow(Thenkan& form);

  static std::unique_ptr<FormWindow> Make(Thenkan& form) {
    return std::make_unique<CompletionWindow>(form);
  }
};

}  // namespace kobanto::win32
