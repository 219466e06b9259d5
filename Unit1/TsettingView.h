#pragma once

#include <string>

#include "platform/Application.h"

namespace kobanto {

// The controls of the settings window, by their designer names, in the order the window declares
// them.
enum class Control {
  ok,
  Label3,
  TrackBarCompress,
  Label4,
  Edit1,
  sansyou1,
  Label5,
  CheckBox1,
  GroupBox1,
  RadioButton1,
  RadioButton2,
  Label1,
  SpinEditWidth,
  Label2,
  SpinEditHeight,
  TrackBar1,
  Label6,
  Button1,
};

// The settings window as a toolkit shows it: the window logic (Tsetting) reads and sets its
// controls through this, and the front end raises Tsetting's handlers on the controls' events.
// Texts are host text. The controls keep to these rules:
// - a track bar's position set from code is limited to the bar's range and raises no change; a
//   change made by the user raises the bar's change handler once the position is in place;
// - a radio button shows the state it is given and changes no other control; a user's click on
//   it, or the arrow key that moves the focus onto it, is reported to
//   Tsetting::RadioButtonClicked, which owns the group's rule;
// - a spin edit holds any text of up to four characters (Unit1/SpinEditRules.h); leaving it
//   applies TextOnLeaving, and its buttons and the Up and Down keys step it by 1;
// - a disabled control takes no input and is drawn greyed.
class TsettingView : public FormWindow {
 public:
  // A check box's or radio button's state.
  virtual bool Checked(Control control) const = 0;
  virtual void SetChecked(Control control, bool checked) = 0;
  // A track bar's position.
  virtual int Position(Control control) const = 0;
  virtual void SetPosition(Control control, int position) = 0;
  // The text of an edit box or a spin edit, or the caption of a label (a label then takes the
  // size of its text).
  virtual std::string Text(Control control) const = 0;
  virtual void SetText(Control control, const std::string& text) = 0;
  virtual void SetEnabled(Control control, bool enabled) = 0;
  // Sizes the labels to their captions; done once in settings mode, before the window shows.
  virtual void SizeLabelsToText() = 0;
};

}  // namespace kobanto
