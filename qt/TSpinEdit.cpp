#include "qt/TSpinEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionComplex>
#include <QWheelEvent>

namespace kobanto::qt {
namespace {

constexpr int kFrameWidth = 2;    // the sunken frame around the box
constexpr int kButtonWidth = 11;  // the up and down buttons, one above the other
constexpr int kTextMargin = 1;    // between the edit field's edges and its text

// The application's style with narrow up and down buttons and a thin frame, so that four digits
// fit in a box 49 pixels wide, and no modifier key that makes a step bigger than 1.
class SpinEditStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                       SubControl subControl, const QWidget* widget) const override {
    if (control != CC_SpinBox) {
      return QProxyStyle::subControlRect(control, option, subControl, widget);
    }
    const QRect box = option->rect;
    const int buttonsLeft = box.right() - kFrameWidth - kButtonWidth + 1;
    const int middle = box.top() + box.height() / 2;
    switch (subControl) {
      case SC_SpinBoxUp:
        return QRect(buttonsLeft, box.top() + kFrameWidth, kButtonWidth,
                     middle - box.top() - kFrameWidth);
      case SC_SpinBoxDown:
        return QRect(buttonsLeft, middle, kButtonWidth, box.bottom() - kFrameWidth - middle + 1);
      case SC_SpinBoxEditField:
        return QRect(box.left() + kFrameWidth, box.top() + kFrameWidth,
                     buttonsLeft - box.left() - kFrameWidth, box.height() - 2 * kFrameWidth);
      case SC_SpinBoxFrame:
        return box;
      default:
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    }
  }

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_SpinBox_StepModifier) return Qt::NoModifier;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

// One style for every spin edit, owned by the application so that it outlives them all.
QStyle* SharedSpinEditStyle() {
  static QPointer<QStyle> style;
  if (!style) {
    style = new SpinEditStyle(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(QCoreApplication::instance());
  }
  return style;
}

}  // namespace

TSpinEdit::TSpinEdit(QWidget* parent) : QAbstractSpinBox(parent) {
  setStyle(SharedSpinEditStyle());
  setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  // The wheel does not take the focus; it steps only a box that already has it.
  setFocusPolicy(Qt::StrongFocus);
  // The line edit keeps a margin of 2 pixels of its own on each side; 1 is enough here.
  lineEdit()->setTextMargins(kTextMargin - 2, 0, kTextMargin - 2, 0);
  SetValue(range_.minimum);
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
  selectAll();
}

QValidator::State TSpinEdit::validate(QString& /*input*/, int& /*pos*/) const {
  // Any text may stand in the box; the line edit's length limit is the only restriction.
  return QValidator::Acceptable;
}

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const {
  return StepUpEnabled | StepDownEnabled;
}

void TSpinEdit::focusOutEvent(QFocusEvent* event) {
  QAbstractSpinBox::focusOutEvent(event);
  LimitValue();
}

void TSpinEdit::keyPressEvent(QKeyEvent* event) {
  // Only the buttons and the Up and Down arrows step, by 1; Page Up and Page Down do nothing.
  if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
    event->ignore();
    return;
  }
  QAbstractSpinBox::keyPressEvent(event);
}

void TSpinEdit::wheelEvent(QWheelEvent* event) {
  // A wheel turned over a box that does not have the focus leaves its value alone.
  if (!hasFocus()) {
    event->ignore();
    return;
  }
  QAbstractSpinBox::wheelEvent(event);
}

}  // namespace kobanto::qt
