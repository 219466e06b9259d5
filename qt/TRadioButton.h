#pragma once

#include <QRadioButton>

namespace kobanto::qt {

// A radio button that shows the state it is given and leaves the group's rule to the window logic
// (Tsetting::RadioButtonClicked): a click on it, by the mouse or the keyboard, changes nothing
// itself and raises Click; a state set by code changes only this button and raises nothing.
class TRadioButton : public QRadioButton {
  Q_OBJECT

 public:
  explicit TRadioButton(QWidget* parent = nullptr);

 signals:
  void Click();

 protected:
  void nextCheckState() override;
  // The whole control answers a click, not only its circle and caption.
  bool hitButton(const QPoint& pos) const override;
};

}  // namespace kobanto::qt
