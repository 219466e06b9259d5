#include "qt/MessageBoxReport.h"

#include <QMessageBox>

#include "platform/ReportText.h"

namespace kobanto::qt {
namespace {

constexpr QChar kZeroWidthSpace(0x200B);
// The longest stretch of a text left without a place to wrap it.
constexpr int kLongestUnbroken = 8;

// The text with an invisible place to wrap after every "/" and in every long stretch without a
// space, so that a long path wraps within the box.
QString Wrappable(const QString& text) {
  QString wrappable;
  int unbroken = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    wrappable += c;
    if (c.isSpace()) {
      unbroken = 0;
      continue;
    }
    ++unbroken;
    const bool last = i + 1 == text.size();
    if (!last && !c.isHighSurrogate() && (c == u'/' || unbroken >= kLongestUnbroken)) {
      wrappable += kZeroWidthSpace;
      unbroken = 0;
    }
  }
  return wrappable;
}

}  // namespace

std::unique_ptr<QMessageBox> MakeReportBox(const QString& title, const std::string& message) {
  return std::make_unique<QMessageBox>(QMessageBox::Critical, title,
                                       Wrappable(QString::fromStdString(ReportText(message))),
                                       QMessageBox::Ok);
}

void MessageBoxReport::Show(const std::string& message) { MakeReportBox(title_, message)->exec(); }

}  // namespace kobanto::qt
