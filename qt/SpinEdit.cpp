/*
 * Keeps the spin box's line-edit text as its value. Each read parses the text, and each write,
 * step or focus-out rewrites it through the spin-edit rules with the current Range. validate
 * accepts any text, so typing is never blocked.
 */
#include "qt/SpinEdit.h"

#include <QLineEdit>

namespace kobanto::qt {

TSpinEdit::TSpinEdit(QWidget* parent) : QAbstractSpinBox(parent) {
  setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  // A new box starts by showing its minimum.
  SetValue(minValue_);
}

int TSpinEdit::MaxLength() const { return lineEdit()->maxLength(); }

void TSpinEdit::SetMaxLength(int length) { lineEdit()->setMaxLength(length); }

void TSpinEdit::SetText(const QString& text) { lineEdit()->setText(text); }

std::string TSpinEdit::Text() const { return text().toStdString(); }

int TSpinEdit::Value() const { return SpinValue(Text(), Range()); }

void TSpinEdit::SetValue(int value) {
  lineEdit()->setText(QString::fromStdString(SpinText(value, Range())));
}

void TSpinEdit::LimitValue() {
  if (auto text = TextOnLeaving(Text(), Range()))
    lineEdit()->setText(QString::fromStdString(*text));
}

void TSpinEdit::stepBy(int steps) {
  lineEdit()->setText(QString::fromStdString(SteppedText(Text(), steps, Range())));
  // Selecting after a step lets the next keystroke replace the stepped number.
  selectAll();
}

QValidator::State TSpinEdit::validate(QString& /*input*/, int& /*pos*/) const {
  // Any text may stand in the box; the line edit's length limit is the only restriction.
  return QValidator::Acceptable;
}

// Both directions are always enabled, so the buttons never grey out; what a step past a bound
// gives is left to SteppedText.
QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const {
  return StepUpEnabled | StepDownEnabled;
}

void TSpinEdit::focusOutEvent(QFocusEvent* event) {
  QAbstractSpinBox::focusOutEvent(event);
  // The base handling runs first, then a number outside the range is rewritten as the box is left.
  LimitValue();
}

}  // namespace kobanto::qt
