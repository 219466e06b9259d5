#include "qt/MessageBoxReport.h"

#include <QMessageBox>

#include "platform/ReportText.h"

namespace kobanto::qt {

void MessageBoxReport::Show(const std::string& message) {
  QMessageBox box(QMessageBox::Critical, title_, QString::fromStdString(ReportText(message)),
                  QMessageBox::Ok);
  box.exec();
}

}  // namespace kobanto::qt
