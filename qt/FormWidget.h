#pragma once

#include <QPoint>
#include <QSize>
#include <QWidget>

#include "platform/Application.h"

namespace kobanto::qt {

// Whether a window's laid-out size is that of its client area or of its outer frame.
enum class SizeOf { kClientArea, kOuterFrame };

// The Qt window of one of the program's forms: the program's font and background, its place on
// the screen, and the window system's close box routed through the form's own close.
class FormWidget : public QWidget {
  Q_OBJECT

 public:
  explicit FormWidget(TForm& form);

 protected:
  // Opens the window at topLeft (its frame's top-left corner on the screen, where the window
  // system allows) with the given size. An outer size is met once the window system has framed
  // the window, which may be some time after the first show.
  void PlaceWindow(QPoint topLeft, QSize size, SizeOf kind);

  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

  TForm& Form() const { return form_; }

 private:
  void MeetOuterSize();

  TForm& form_;
  QSize outerSize_;  // the outer size still to be met, or invalid
};

}  // namespace kobanto::qt
