/*
 * Answers questions about the settings window's controls by looking up their rows in
 * kSettingsLayout. It gives each control's range and its first position, check, enabled state and
 * text, as derived from the settings' window defaults. RangeOf and the Initial functions go
 * through LayoutOf.
 */
#include "Unit1/TsettingLayout.h"

#include <stdexcept>

namespace kobanto {

const ControlLayout& LayoutOf(Control control) {
  for (const ControlLayout& layout : kSettingsLayout) {
    // A linear search over the rows, with one row for each Control enumerator, so the throw is
    // reached only for a value outside the enum.
    if (layout.control == control) return layout;
  }
  throw std::logic_error("no such control");
}

SpinRange RangeOf(const ControlLayout& layout) {
  // Label6 and Label5 carry a number setting only to show its default, so they keep no range and
  // get the default 0..100.
  if (!layout.number || layout.kind == ControlKind::kLabel) return {};
  return {layout.number->minimum, layout.number->maximum};
}

SpinRange RangeOf(Control control) { return RangeOf(LayoutOf(control)); }

int InitialPosition(const ControlLayout& layout) {
  return layout.number ? layout.number->windowDefault : 0;
}

bool InitiallyChecked(const ControlLayout& layout) {
  return layout.flag && layout.flag->windowDefault;
}

bool InitiallyEnabled(const ControlLayout& layout) {
  // For example, SpinEditWidth starts enabled only when kPixelMode's window default is true.
  return !layout.enabledBy || InitiallyChecked(LayoutOf(*layout.enabledBy));
}

std::string InitialText(const ControlLayout& layout) {
  if (layout.kind == ControlKind::kSpinEdit) return std::to_string(InitialPosition(layout));
  if (layout.kind == ControlKind::kLabel && layout.number) {
    // For example, a label whose setting defaults to 30 shows "30%".
    return PercentText(InitialPosition(layout));
  }
  return std::string(layout.caption);
}

std::string PercentText(int position) { return std::to_string(position) + "%"; }

Control OtherRadioButton(Control radio) {
  // Any control other than RadioButton1 maps to RadioButton1.
  return radio == Control::RadioButton1 ? Control::RadioButton2 : Control::RadioButton1;
}

}  // namespace kobanto
