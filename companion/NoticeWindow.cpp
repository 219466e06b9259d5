/*
 * Starts a Qt application for one warning box and shows it. The constructor picks a platform list
 * and creates QApplication through QtState. HasDisplay then reports whether a real window system
 * was found. Show runs a modal box, optionally writing its caption and text to a file once the box
 * is shown.
 */
#include "companion/NoticeWindow.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "companion/NoticeText.h"

namespace kobanto::companion {
namespace {

// Installed as Qt's message handler: every message but a fatal one is dropped, and a fatal one
// goes to standard error in the local encoding.
void DropAllButFatal(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtFatalMsg) std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void Record(const QMessageBox& box, const std::string& path) {
  QFile file(QString::fromLocal8Bit(path.c_str()));
  // A file that cannot be opened is skipped silently; the box is still shown.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  file.write((box.windowTitle() + QLatin1Char('\n') + box.text()).toUtf8());
}

}  // namespace

// QApplication keeps references to argc and argv for its whole life, so they live in the same
// object and are declared before it, which makes them initialised first.
struct NoticeWindow::QtState {
  int argc = 1;
  char name[11] = "SendTo.exe";
  char* argv[2] = {name, nullptr};
  QApplication application{argc, argv};
};

NoticeWindow::NoticeWindow() {
  qInstallMessageHandler(&DropAllButFatal);
  const bool ourList = std::getenv("QT_QPA_PLATFORM") == nullptr;
  // Qt tries the listed platforms in order: xcb first, also under Wayland, and offscreen last, so
  // QApplication starts even with no display.
  if (ourList) {
    const bool x11 = std::getenv("DISPLAY") != nullptr;
    const bool wayland = std::getenv("WAYLAND_DISPLAY") != nullptr;
    ::setenv("QT_QPA_PLATFORM",
             wayland ? "xcb;wayland;offscreen"
             : x11   ? "xcb;offscreen"
                     : "offscreen",
             1);
  }
  // QApplication reads QT_QPA_PLATFORM while it is constructed here, which is why the variable is
  // set before this line and removed only after it.
  qt_ = std::make_unique<QtState>();
  // The list was for this window only; the programs started next choose their platform as usual.
  if (ourList) ::unsetenv("QT_QPA_PLATFORM");
}

NoticeWindow::~NoticeWindow() = default;

bool NoticeWindow::HasDisplay() const {
  const QString platform = QGuiApplication::platformName();
  // Both platforms run without a window system, so a box shown on them is never seen.
  return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

void NoticeWindow::Show(const std::string& text, const std::string& recordPath) {
  QMessageBox box(QMessageBox::Warning, FromUtf8(kNoticeCaption), FromUtf8(text), QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  if (!recordPath.empty()) {
    // A zero-delay timer fires once exec's event loop runs, after the box is on screen; capturing
    // box and recordPath by reference holds because both outlive exec.
    QTimer::singleShot(0, &box, [&box, &recordPath] { Record(box, recordPath); });
  }
  box.exec();
}

}  // namespace kobanto::companion
