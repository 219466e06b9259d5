/*
 * Runs Qt's event loop until an exit posted by PostQuit. The exit is queued, so it takes effect
 * once the loop is running.
 */
#include "qt/QtMessageLoop.h"

#include <QApplication>
#include <QMetaObject>

namespace kobanto::qt {

int QtMessageLoop::Run() { return QApplication::exec(); }

void QtMessageLoop::PostQuit(int status) {
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [status] { QCoreApplication::exit(status); },
      Qt::QueuedConnection);
}

}  // namespace kobanto::qt
