#pragma once

#include <QAbstractSpinBox>

#include "Unit1/SpinEditRules.h"

namespace kobanto::qt {

// The spin edit in Qt: a number box with up and down buttons whose text is the truth, after the
// rules of Unit1/SpinEditRules.h. Any text of up to maxLength characters may be typed or pasted;
// only a value set by code, a step, or leaving the box with a number outside the range rewrites
// it. The buttons, the Up and Down arrows and the wheel (only while the box has the focus) step
// by 1; nothing steps by more.
class TSpinEdit : public QAbstractSpinBox {
  Q_OBJECT
  Q_PROPERTY(int minValue READ MinValue WRITE SetMinValue)
  Q_PROPERTY(int maxValue READ MaxValue WRITE SetMaxValue)
  Q_PROPERTY(int value READ Value WRITE SetValue)
  Q_PROPERTY(int maxLength READ MaxLength WRITE SetMaxLength)

 public:
  explicit TSpinEdit(QWidget* parent = nullptr);

  int MinValue() const { return range_.minimum; }
  int MaxValue() const { return range_.maximum; }
  void SetMinValue(int value) { range_.minimum = value; }
  void SetMaxValue(int value) { range_.maximum = value; }
  int MaxLength() const;
  void SetMaxLength(int length);

  // The text as a number, not limited to the range; the minimum when the text is not a number.
  int Value() const;
  // Limits the value to the range and rewrites the text.
  void SetValue(int value);
  // Sets the text as it stands, as typing it would.
  void SetText(const QString& text);
  // What leaving the box does: a number outside the range becomes the nearest bound; any other
  // text stays as it is.
  void LimitValue();

  void stepBy(int steps) override;
  QValidator::State validate(QString& input, int& pos) const override;

 protected:
  StepEnabled stepEnabled() const override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  SpinRange Range() const { return range_; }
  std::string Text() const;

  SpinRange range_;  // the default range until the form sets the setting's
};

}  // namespace kobanto::qt
