/*
 * Builds a fixed 320 by 100 window with two labels above a bar and refreshes it from each
 * ProgressText. The first ShowProgress shows it, and Pump runs pending events so the window
 * repaints during the batch. CloseProgress is the only way to close it: it sets closing_, which
 * closeEvent checks.
 */
#include "qt/ProgressWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace kobanto::qt {

ProgressWindow::ProgressWindow()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      count_(new QLabel(this)),
      name_(new QLabel(this)),
      bar_(new QProgressBar(this)) {
  setObjectName(QStringLiteral("ProgressWindow"));
  count_->setObjectName(QStringLiteral("Count"));
  name_->setObjectName(QStringLiteral("FileName"));
  bar_->setObjectName(QStringLiteral("Bar"));
  bar_->setTextVisible(false);
  // A long file name is cut at the window's edge rather than widening the window.
  name_->setMinimumWidth(1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(count_);
  layout->addWidget(name_);
  layout->addWidget(bar_);
  setFixedSize(320, 100);
}

void ProgressWindow::ShowProgress(const ProgressText& text) {
  setWindowTitle(QString::fromStdString(text.caption));
  count_->setText(QString::fromStdString(text.count));
  name_->setText(QString::fromStdString(text.name));
  // A total of zero or less gives the range 0 to 1, so the bar never gets an empty range. For
  // example, total 0 and done 0 shows an empty bar.
  bar_->setRange(0, text.total > 0 ? text.total : 1);
  bar_->setValue(text.done);
  if (!isVisible()) show();
}

void ProgressWindow::Pump() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void ProgressWindow::CloseProgress() {
  closing_ = true;
  close();
}

// Any close not started by CloseProgress, such as one from the window system, is refused while
// closing_ is still false.
void ProgressWindow::closeEvent(QCloseEvent* event) {
  if (closing_) {
    event->accept();
  } else {
    event->ignore();
  }
}

}  // namespace kobanto::qt
