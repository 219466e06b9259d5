#include "win32/SettingsLayout.h"

namespace kobanto::win32 {
namespace {

using enum ControlKind;

constexpr ControlLayout kLayout[] = {
    {Control::ok, kButton, "OK", {204, 192, 75, 21}, false},
    {Control::TrackBarCompress, kTrackBar, "", {204, 20, 153, 33}, false},
    {Control::Edit1, kEdit, "C:\\My Documents", {24, 156, 281, 20}, false},
    {Control::sansyou1, kButton, "参照", {308, 156, 49, 21}, false},
    {Control::CheckBox1, kCheckBox, "縮小後メールに添付", {200, 68, 125, 17}, false},
    {Control::GroupBox1, kGroupBox, "縮小後の画像の大きさ・・・", {4, 8, 185, 125}, false},
    {Control::RadioButton1, kRadio, "％指定", {8, 16, 57, 17}, true},
    {Control::RadioButton2, kRadio, "Pixel指定", {8, 76, 113, 17}, true},
    {Control::SpinEditWidth, kSpinEdit, "480", {48, 96, 49, 21}, true},
    {Control::SpinEditHeight, kSpinEdit, "360", {128, 96, 49, 21}, true},
    {Control::TrackBar1, kTrackBar, "", {24, 32, 158, 41}, true},
    {Control::Label6, kLabel, "30%", {68, 20, 18, 12}, true},
    {Control::Label1, kLabel, "幅", {32, 100, 12, 12}, true},
    {Control::Label2, kLabel, "高さ", {104, 100, 21, 12}, true},
    {Control::Button1, kButton, "Cancel", {284, 192, 75, 21}, false},
    {Control::Label3, kLabel, "圧縮率 :", {200, 4, 42, 12}, false},
    {Control::Label5, kLabel, "55%", {244, 4, 18, 12}, false},
    {Control::Label4, kLabel, "保存先フォルダ", {8, 140, 79, 12}, false},
};

}  // namespace

std::span<const ControlLayout> SettingsLayout() { return kLayout; }

}  // namespace kobanto::win32
