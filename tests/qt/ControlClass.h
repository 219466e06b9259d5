#pragma once

#include "Unit1/TsettingLayout.h"

namespace kobanto::test {

// The Qt class of each kind of control of the layout table: the class the Designer form names
// and the window's widget is.
inline const char* QtClassOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::kButton:
      return "QPushButton";
    case ControlKind::kTrackBar:
      return "kobanto::qt::TTrackBar";
    case ControlKind::kEdit:
      return "QLineEdit";
    case ControlKind::kSpinEdit:
      return "kobanto::qt::TSpinEdit";
    case ControlKind::kCheckBox:
      return "QCheckBox";
    case ControlKind::kGroupBox:
      return "QGroupBox";
    case ControlKind::kRadioButton:
      return "kobanto::qt::TRadioButton";
    case ControlKind::kLabel:
      return "QLabel";
  }
  return "";
}

}  // namespace kobanto::test
