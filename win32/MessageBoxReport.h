#pragma once

#include <string>

#include "platform/ErrorReport.h"

namespace kobanto::win32 {

// The error report: a modal message box with the error icon and one OK button, captioned with the
// application title, owned by no window so that it shows while no window is visible.
class MessageBoxReport : public ErrorReport {
 public:
  explicit MessageBoxReport(std::string title) : title_(std::move(title)) {}
  void Show(const std::string& message) override;

 private:
  std::string title_;
};

}  // namespace kobanto::win32
