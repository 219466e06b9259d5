#include "qt/TRadioButton.h"

namespace kobanto::qt {

TRadioButton::TRadioButton(QWidget* parent) : QRadioButton(parent) {
  // Qt's own exclusivity would not let code clear the checked button, nor leave the rule to the
  // window logic.
  setAutoExclusive(false);
}

void TRadioButton::nextCheckState() {
  // The click is reported; the window logic sets the states.
  emit Click();
}

bool TRadioButton::hitButton(const QPoint& pos) const { return rect().contains(pos); }

}  // namespace kobanto::qt
