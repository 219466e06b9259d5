#include "qt/FormWidget.h"

#include <QCloseEvent>
#include <QFont>
#include <QPalette>
#include <QShowEvent>

namespace kobanto::qt {

FormWidget::FormWidget(TForm& form) : form_(form) {
  // Every window of the program uses the Japanese proportional Gothic at 12 pixels and the
  // dialog face as its background.
  QFont font(QStringLiteral("IPAPGothic"));
  font.setPixelSize(12);
  setFont(font);
  setBackgroundRole(QPalette::Window);
  setAutoFillBackground(true);
}

void FormWidget::PlaceWindow(QPoint topLeft, QSize size, SizeOf kind) {
  move(topLeft);
  resize(size);
  outerSize_ = kind == SizeOf::kOuterFrame ? size : QSize();
}

void FormWidget::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!outerSize_.isValid()) return;
  const QSize frame = frameGeometry().size() - geometry().size();
  if (frame.width() > 0 || frame.height() > 0) resize(outerSize_ - frame);
  outerSize_ = QSize();
}

void FormWidget::closeEvent(QCloseEvent* event) {
  // The window system's close box goes through the same close as the program's own closes; the
  // window is hidden (or the program ended) by the form's close, not by Qt.
  event->ignore();
  form_.Close();
}

}  // namespace kobanto::qt
