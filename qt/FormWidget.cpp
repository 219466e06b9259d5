#include "qt/FormWidget.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFont>
#include <QPalette>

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

bool FormWidget::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowActivate:
      MeetOuterSize();
      break;
    default:
      break;
  }
  return handled;
}

void FormWidget::MeetOuterSize() {
  if (!outerSize_.isValid()) return;
  // A window manager frames the window only after it is first shown; until then there is no frame
  // to take off (and without a window manager there never is one).
  const QSize frame = frameGeometry().size() - geometry().size();
  if (frame.width() <= 0 && frame.height() <= 0) return;
  const QSize clientSize = outerSize_ - frame;
  outerSize_ = QSize();
  resize(clientSize);
}

void FormWidget::closeEvent(QCloseEvent* event) {
  // The window system's close box goes through the same close as the program's own closes; the
  // window is hidden (or the program ended) by the form's close, not by Qt.
  event->ignore();
  form_.Close();
}

}  // namespace kobanto::qt
