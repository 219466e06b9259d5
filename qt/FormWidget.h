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
  // system allows) with the given size. An outer size is met once the frame is known, at the
  // first show.
  void PlaceWindow(QPoint topLeft, QSize size, SizeOf kind);

  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

  TForm& Form() const { return form_; }

 private:
  TForm& form_;
  QSize outerSize_;
};

}  // namespace kobanto::qt
