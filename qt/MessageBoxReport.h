#pragma once

#include <QString>

#include "platform/ErrorReport.h"

namespace kobanto::qt {

// The error report on a desktop: a modal critical message box owned by the application (not by
// a window, so that it shows while no window is visible), captioned with the application title.
class MessageBoxReport : public ErrorReport {
 public:
  explicit MessageBoxReport(QString title) : title_(std::move(title)) {}
  void Show(const std::string& message) override;

 private:
  QString title_;
};

}  // namespace kobanto::qt
