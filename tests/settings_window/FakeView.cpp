#include "tests/settings_window/FakeView.h"

#include <algorithm>

namespace kobanto::test {

FakeView::FakeView(Tsetting& form) : form_(form) {
  for (Control c :
       {Control::ok, Control::Label3, Control::TrackBarCompress, Control::Label4, Control::Edit1,
        Control::sansyou1, Control::Label5, Control::CheckBox1, Control::GroupBox1,
        Control::RadioButton1, Control::RadioButton2, Control::Label1, Control::SpinEditWidth,
        Control::Label2, Control::SpinEditHeight, Control::TrackBar1, Control::Label6,
        Control::Button1}) {
    controls_[c] = State{};
  }
  At(Control::RadioButton1).checked = true;
  At(Control::TrackBar1).position = 30;
  At(Control::TrackBarCompress).position = 55;
  At(Control::SpinEditWidth) = {false, false, 0, "480"};
  At(Control::SpinEditHeight) = {false, false, 0, "360"};
  At(Control::Label5).text = "55%";
  At(Control::Label6).text = "30%";
}

void FakeView::SetChecked(Control control, bool checked) {
  const bool radio = control == Control::RadioButton1 || control == Control::RadioButton2;
  if (!radio) {
    At(control).checked = checked;
    return;
  }
  if (At(control).checked == checked) return;
  At(control).checked = checked;
  if (!checked) return;
  At(control == Control::RadioButton1 ? Control::RadioButton2 : Control::RadioButton1).checked =
      false;
  form_.RadioButton1Click();
}

void FakeView::SetPosition(Control control, int position) {
  const SpinRange range = RangeOf(control);
  At(control).position = std::clamp(position, range.minimum, range.maximum);
}

void FakeView::Click(Control radio) {
  if (!Checked(radio)) SetChecked(radio, true);
}

void FakeView::Drag(Control bar, int position) {
  SetPosition(bar, position);
  if (bar == Control::TrackBar1) {
    form_.TrackBar1Change();
  } else {
    form_.TrackBarCompressChange();
  }
}

}  // namespace kobanto::test
