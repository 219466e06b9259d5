/*
 * Builds the settings window from the Designer form and answers the view calls by mapping each
 * Control to its widget, then casting that widget to the kind the call needs. The constructor sets
 * up the form, the group box style, the frame, the place and the focus, and then connects each
 * control event to its Tsetting handler inside App().Guard. Every read and write goes through
 * Widget and As, which throw logic_error for a control that is unknown or of the wrong kind.
 */
#include "qt/SettingsWindow.h"

#include <QLabel>
#include <stdexcept>

#include "qt/GroupBoxStyle.h"
#include "ui_Tsetting.h"

namespace kobanto::qt {
namespace {

// The frame's top-left corner and the client area's size, from the window's layout table.
constexpr QPoint kFramePlace(kSettingsWindow.place.left, kSettingsWindow.place.top);
constexpr QSize kClientSize(kSettingsWindow.place.width, kSettingsWindow.place.height);

}  // namespace

SettingsWindow::SettingsWindow(Tsetting& form)
    : FormWidget(form), ui_(std::make_unique<Ui::Tsetting>()) {
  ui_->setupUi(this);
  ui_->GroupBox1->setStyle(GroupBoxStyle());
  // A fixed dialog frame: caption and close box, no minimise or maximise box, not resizable. It
  // stays a plain window rather than a dialog, so there is no default button and Esc does
  // nothing. The buttons are auto-default in the form: Enter presses the button that has the
  // focus, as on Windows, and no other.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  PlaceWindow(kFramePlace, kClientSize, SizeOf::kClientArea);
  // Fixing the size after placing keeps the client area at the table's size, and the frame cannot
  // be resized.
  setFixedSize(kClientSize);
  // The ok button takes the first focus, so Enter presses it until the focus moves.
  ui_->ok->setFocus();
  ConnectHandlers(form);
}

SettingsWindow::~SettingsWindow() = default;

void SettingsWindow::ConnectHandlers(Tsetting& form) {
  // Turns a Tsetting member handler into a slot that runs it inside Guard. The form is captured by
  // reference, so it must outlive this window; the connections use this as their context and go
  // away with it.
  const auto guarded = [&form](void (Tsetting::*handler)()) {
    return [&form, handler] { form.App().Guard([&form, handler] { (form.*handler)(); }); };
  };
  connect(ui_->ok, &QPushButton::clicked, this, guarded(&Tsetting::okClick));
  connect(ui_->Button1, &QPushButton::clicked, this, guarded(&Tsetting::Button1Click));
  connect(ui_->sansyou1, &QPushButton::clicked, this, guarded(&Tsetting::sansyou1Click));
  // Both radio buttons go to one handler, each passing its own Control, so RadioButtonClicked
  // decides the states of both buttons.
  for (auto [radio, control] : {std::pair{ui_->RadioButton1, Control::RadioButton1},
                                std::pair{ui_->RadioButton2, Control::RadioButton2}}) {
    connect(radio, &TRadioButton::Click, this, [&form, control] {
      form.App().Guard([&form, control] { form.RadioButtonClicked(control); });
    });
  }
  // Change fires only on user actions, because SetPosition blocks signals. So a position set from
  // code does not run these handlers again.
  connect(ui_->TrackBar1, &TTrackBar::Change, this, guarded(&Tsetting::TrackBar1Change));
  connect(ui_->TrackBarCompress, &TTrackBar::Change, this,
          guarded(&Tsetting::TrackBarCompressChange));
}

QWidget* SettingsWindow::Widget(Control control) const {
  switch (control) {
    case Control::ok:
      return ui_->ok;
    case Control::Label3:
      return ui_->Label3;
    case Control::TrackBarCompress:
      return ui_->TrackBarCompress;
    case Control::Label4:
      return ui_->Label4;
    case Control::Edit1:
      return ui_->Edit1;
    case Control::sansyou1:
      return ui_->sansyou1;
    case Control::Label5:
      return ui_->Label5;
    case Control::CheckBox1:
      return ui_->CheckBox1;
    case Control::GroupBox1:
      return ui_->GroupBox1;
    case Control::RadioButton1:
      return ui_->RadioButton1;
    case Control::RadioButton2:
      return ui_->RadioButton2;
    case Control::Label1:
      return ui_->Label1;
    case Control::SpinEditWidth:
      return ui_->SpinEditWidth;
    case Control::Label2:
      return ui_->Label2;
    case Control::SpinEditHeight:
      return ui_->SpinEditHeight;
    case Control::TrackBar1:
      return ui_->TrackBar1;
    case Control::Label6:
      return ui_->Label6;
    case Control::Button1:
      return ui_->Button1;
  }
  // Reached only for a value outside the listed enumerators, since every case returns.
  throw std::logic_error("no such control");
}

// qobject_cast returns null when the widget is not a T or a subclass of T. So, for example,
// Position asked of a control that is not a TTrackBar throws instead of crashing.
template <class T>
T* As(QWidget* widget) {
  auto* typed = qobject_cast<T*>(widget);
  if (!typed) throw std::logic_error("the control is not of the kind asked for");
  return typed;
}

bool SettingsWindow::Checked(Control control) const {
  return As<QAbstractButton>(Widget(control))->isChecked();
}

// This is QAbstractButton's setChecked, not a click, so it changes only this button and raises no
// Click.
void SettingsWindow::SetChecked(Control control, bool checked) {
  As<QAbstractButton>(Widget(control))->setChecked(checked);
}

int SettingsWindow::Position(Control control) const {
  return As<TTrackBar>(Widget(control))->Position();
}

void SettingsWindow::SetPosition(Control control, int position) {
  As<TTrackBar>(Widget(control))->SetPosition(position);
}

// The kinds are tried in turn: line edit, then spin edit, then label. A spin edit gives its raw
// text, which may be outside the range or not a number at all. Any other kind throws.
std::string SettingsWindow::Text(Control control) const {
  QWidget* widget = Widget(control);
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text().toStdString();
  if (auto* spin = qobject_cast<TSpinEdit*>(widget)) return spin->text().toStdString();
  return As<QLabel>(widget)->text().toStdString();
}

void SettingsWindow::SetText(Control control, const std::string& text) {
  QWidget* widget = Widget(control);
  const QString qtext = QString::fromStdString(text);
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    edit->setText(qtext);
  } else if (auto* spin = qobject_cast<TSpinEdit*>(widget)) {
    // The text is written as it stands, without limiting it to the range; the range is applied
    // only when the box is left.
    spin->SetText(qtext);
  } else {
    auto* label = As<QLabel>(widget);
    label->setText(qtext);
    // The label is resized to fit the new text rather than keeping its form size and cutting the
    // text off.
    label->adjustSize();
  }
}

void SettingsWindow::SetEnabled(Control control, bool enabled) {
  Widget(control)->setEnabled(enabled);
}

void SettingsWindow::SizeLabelsToText() {
  // findChildren searches recursively, so labels inside the group box are resized too.
  for (QLabel* label : findChildren<QLabel*>()) label->adjustSize();
}

}  // namespace kobanto::qt
