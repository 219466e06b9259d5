#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "Unit1/SpinEditRules.h"
#include "Unit1/TsettingView.h"
#include "settings/SettingsTable.h"

// The settings window described once for every toolkit: each control's designer name, kind,
// caption, place and size, tab order, what it shows at first and its range. The Win32 view is
// built from this table; the Qt view's Designer form (forms/Tsetting.ui) is checked against it.
namespace kobanto {

// The kinds of control the settings window is built from.
enum class ControlKind {
  kButton,
  kTrackBar,
  kEdit,
  kSpinEdit,
  kCheckBox,
  kGroupBox,
  kRadioButton,
  kLabel,
};

// A rectangle in pixels at 96 DPI: left, top, width, height.
struct LayoutRect {
  int left, top, width, height;
};

// One control of the settings window.
struct ControlLayout {
  Control control;
  std::string_view name;  // the designer name (the Designer form's object name)
  ControlKind kind;
  // The fixed caption of a button, check box, radio button, group box or label (the program's own
  // text); empty for a control that shows a value.
  std::string_view caption;
  // The place and size in the client area of the control's designer parent. A label takes the size
  // of its caption once the window sizes its labels; this is its size as laid out.
  LayoutRect bounds;
  bool inGroup;  // the designer parent is GroupBox1 rather than the window
  // The setting whose window default a track bar or spin edit shows at first and whose range it
  // keeps, or whose default a label shows as a percentage.
  const settings::NumberSetting* number = nullptr;
  // The setting whose window default checks a check box or radio button at first.
  const settings::FlagSetting* flag = nullptr;
  // The radio button whose check enables the control; nothing when it is always enabled.
  std::optional<Control> enabledBy = std::nullopt;
};

// The window itself: its designer name and caption, the top-left corner of its frame on the screen
// and the size of its client area (at 96 DPI).
struct WindowLayout {
  std::string_view name;
  std::string_view caption;
  LayoutRect place;
};

inline constexpr WindowLayout kSettingsWindow{
    "Tsetting", "設定 -Kobanto Ver1.0-", {229, 108, 362, 217}};

// Every control, in tab order: the window's controls in their order, each group box followed by its
// own controls in theirs. Controls that take no focus (the group box and the labels) sit in that
// order too, as the Win32 view creates them in it; TakesFocus tells which take it.
// clang-format off
inline constexpr ControlLayout kSettingsLayout[] = {
    // control, designer name, kind, caption,
    //     place in the parent, in GroupBox1, shown setting, checked by, enabled by
    {Control::ok, "ok", ControlKind::kButton, "OK",
        {204, 192, 75, 21}, false},
    {Control::TrackBarCompress, "TrackBarCompress", ControlKind::kTrackBar, "",
        {204, 20, 153, 33}, false, &settings::kQuality},
    {Control::Edit1, "Edit1", ControlKind::kEdit, "",
        {24, 156, 281, 20}, false},
    {Control::sansyou1, "sansyou1", ControlKind::kButton, "参照",
        {308, 156, 49, 21}, false},
    {Control::CheckBox1, "CheckBox1", ControlKind::kCheckBox, "縮小後メールに添付",
        {200, 68, 125, 17}, false, nullptr, &settings::kAttachMail},
    {Control::GroupBox1, "GroupBox1", ControlKind::kGroupBox, "縮小後の画像の大きさ・・・",
        {4, 8, 185, 125}, false},
    {Control::RadioButton1, "RadioButton1", ControlKind::kRadioButton, "％指定",
        {8, 16, 57, 17}, true, nullptr, &settings::kPercentMode},
    {Control::RadioButton2, "RadioButton2", ControlKind::kRadioButton, "Pixel指定",
        {8, 76, 113, 17}, true, nullptr, &settings::kPixelMode},
    {Control::SpinEditWidth, "SpinEditWidth", ControlKind::kSpinEdit, "",
        {48, 96, 49, 21}, true, &settings::kWidth, nullptr, Control::RadioButton2},
    {Control::SpinEditHeight, "SpinEditHeight", ControlKind::kSpinEdit, "",
        {128, 96, 49, 21}, true, &settings::kHeight, nullptr, Control::RadioButton2},
    {Control::TrackBar1, "TrackBar1", ControlKind::kTrackBar, "",
        {24, 32, 158, 41}, true, &settings::kPercentValue, nullptr, Control::RadioButton1},
    {Control::Label6, "Label6", ControlKind::kLabel, "",
        {68, 20, 18, 12}, true, &settings::kPercentValue},
    {Control::Label1, "Label1", ControlKind::kLabel, "幅",
        {32, 100, 12, 12}, true},
    {Control::Label2, "Label2", ControlKind::kLabel, "高さ",
        {104, 100, 21, 12}, true},
    {Control::Button1, "Button1", ControlKind::kButton, "Cancel",
        {284, 192, 75, 21}, false},
    {Control::Label3, "Label3", ControlKind::kLabel, "圧縮率 :",
        {200, 4, 42, 12}, false},
    {Control::Label5, "Label5", ControlKind::kLabel, "",
        {244, 4, 18, 12}, false, &settings::kQuality},
    {Control::Label4, "Label4", ControlKind::kLabel, "保存先フォルダ",
        {8, 140, 79, 12}, false},
};
// clang-format on

// The row of a control.
const ControlLayout& LayoutOf(Control control);

// Whether a control of this kind takes the focus (by Tab or a click): all but group boxes and
// labels.
constexpr bool TakesFocus(ControlKind kind) {
  return kind != ControlKind::kGroupBox && kind != ControlKind::kLabel;
}

// The range of a track bar or spin edit, from the setting it shows; the default range otherwise.
SpinRange RangeOf(const ControlLayout& layout);
SpinRange RangeOf(Control control);

// What a control shows at first, as laid out. The text of a spin edit is its value, a percent
// label's is the value followed by "%", any other's is its caption.
int InitialPosition(const ControlLayout& layout);
bool InitiallyChecked(const ControlLayout& layout);
bool InitiallyEnabled(const ControlLayout& layout);
std::string InitialText(const ControlLayout& layout);

// The text of a percent label for a position: "30%".
std::string PercentText(int position);

// The other radio button of GroupBox1.
Control OtherRadioButton(Control radio);

}  // namespace kobanto
