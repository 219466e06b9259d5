/*
 * Builds the completion window from its designed form and places its outer frame at 192, 107.
 */
#include "qt/CompletionWindow.h"

#include "ui_Thenkan.h"

namespace kobanto::qt {

CompletionWindow::CompletionWindow(Thenkan& form) : FormWidget(form) {
  Ui::Thenkan ui;
  ui.setupUi(this);
  PlaceWindow(QPoint(192, 107), QSize(240, 55), SizeOf::kOuterFrame);
}

}  // namespace kobanto::qt
