#pragma once

#include <QString>
#include <memory>

#include "platform/ErrorReport.h"

class QMessageBox;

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

// The message box of one report, not yet shown. A long unbroken text such as a path is wrapped
// (at invisible places added to it) rather than stretching the box across the screen.
std::unique_ptr<QMessageBox> MakeReportBox(const QString& title, const std::string& message);

}  // namespace kobanto::qt
