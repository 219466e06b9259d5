#pragma once

#include <functional>
#include <memory>

#include "platform/Application.h"

namespace kobanto {

// The completion window "変換終了": its creation handler is the conversion batch, and its close
// handler closes the settings window, which ends the program. The window itself (an empty
// window) comes from the front end.
class Thenkan : public TForm {
 public:
  // The batch; returns true when it went through to its end, so that the window closes.
  using Batch = std::function<bool()>;
  using WindowFactory = std::function<std::unique_ptr<FormWindow>(Thenkan&)>;

  // setting is the program-wide reference to the settings window, set before this window exists.
  Thenkan(Application& application, TForm* const& setting, Batch batch,
          const WindowFactory& makeWindow);

  void FormCreate() override;
  FormWindow& Window() const override { return *window_; }

 protected:
  void FormClose(CloseAction& action) override;

 private:
  TForm* const& setting_;
  Batch batch_;
  std::unique_ptr<FormWindow> window_;
};

}  // namespace kobanto
