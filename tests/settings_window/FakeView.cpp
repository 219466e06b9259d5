/*
 * Gives each control of the settings layout its starting state, keeps track-bar positions inside
 * their ranges, and turns simulated user actions into calls on the form's handlers.
 */
#include "tests/settings_window/FakeView.h"

#include <algorithm>

namespace kobanto::test {

// Every layout control gets an entry here, so the const At(), which uses map::at, throws only for
// a control missing from the layout.
FakeView::FakeView(Tsetting& form) : form_(form) {
  for (const ControlLayout& layout : kSettingsLayout) {
    State& state = controls_[layout.control];
    state.checked = InitiallyChecked(layout);
    state.enabled = InitiallyEnabled(layout);
    state.position = InitialPosition(layout);
    state.text = InitialText(layout);
  }
}

void FakeView::SetPosition(Control control, int position) {
  const SpinRange range = RangeOf(control);
  // A position outside the range takes the nearest limit.
  At(control).position = std::clamp(position, range.minimum, range.maximum);
}

void FakeView::Click(Control radio) { form_.RadioButtonClicked(radio); }

void FakeView::Drag(Control bar, int position) {
  SetPosition(bar, position);
  // The bar is clamped before the handler runs, so the handler sees the limited position. Any bar
  // other than TrackBar1 goes to the compression handler.
  if (bar == Control::TrackBar1) {
    form_.TrackBar1Change();
  } else {
    form_.TrackBarCompressChange();
  }
}

}  // namespace kobanto::test
