/*
 * Links the settings file to the toolkit view it owns. FormCreate runs once at start and, in
 * settings mode, fills the controls from the file or writes a new file from them. The view raises
 * the handlers on user events, and these keep the radio-button and enabling rules and the percent
 * labels in step. OK limits both spin edits, writes every shown value and closes, while Cancel
 * only closes.
 */
#include "Unit1/Tsetting.h"

#include "platform/Text.h"
#include "settings/IniFile.h"
#include "settings/SettingsTable.h"

namespace kobanto {
namespace {

using settings::Reader;

}  // namespace

Tsetting::Tsetting(Application& application, const TsettingContext& context,
                   const ViewFactory& makeView)
    : TForm(application), context_(context), view_(makeView(*this)) {}

Tsetting::~Tsetting() = default;

void Tsetting::FormCreate() {
  // Any command-line argument means this is not settings mode, so the controls keep their laid-out
  // state and nothing is read or written.
  if (context_.commandLine.ParamCount() > 0) return;
  view_->SizeLabelsToText();
  const std::string defaultFolder = settings::WindowDefaultSaveFolder();
  view_->SetText(Control::Edit1, defaultFolder);
  const std::string path = settings::SettingsPath(context_.exeFolder, settings::kReadName);
  if (settings::SettingsFileExists(path)) {
    LoadSettings(settings::TIniFile(path), defaultFolder);
  } else {
    // With no file, the controls' laid-out state is written out, so the next start finds a
    // complete file.
    settings::FullWrite(context_.exeFolder, ShownValues());
  }
}

void Tsetting::LoadSettings(const settings::TIniFile& ini, const std::string& defaultFolder) {
  using namespace settings;
  CheckRadioButton(Control::RadioButton1, ini.Read(kPercentMode, Reader::kWindow));
  // This is set explicitly, because clearing a radio button raises no RadioButton1Click, and a
  // false read would otherwise leave the bar's enabled state unset.
  view_->SetEnabled(Control::TrackBar1, view_->Checked(Control::RadioButton1));
  // Checking RadioButton2 clears RadioButton1 and raises RadioButton1Click.
  CheckRadioButton(Control::RadioButton2, ini.Read(kPixelMode, Reader::kWindow));
  view_->SetEnabled(Control::SpinEditWidth, view_->Checked(Control::RadioButton2));
  view_->SetEnabled(Control::SpinEditHeight, view_->Checked(Control::RadioButton2));
  // Positions set here raise no change, so the labels are set here too.
  view_->SetPosition(Control::TrackBar1, ini.Read(kPercentValue, Reader::kWindow));
  ShowPercent(Control::Label6, Control::TrackBar1);
  // SpinText limits the stored value to the setting's range, so a value above the maximum is shown
  // as the maximum.
  SetSpinEditValue(Control::SpinEditWidth, ini.Read(kWidth, Reader::kWindow));
  SetSpinEditValue(Control::SpinEditHeight, ini.Read(kHeight, Reader::kWindow));
  view_->SetPosition(Control::TrackBarCompress, ini.Read(kQuality, Reader::kWindow));
  ShowPercent(Control::Label5, Control::TrackBarCompress);
  view_->SetText(Control::Edit1,
                 ini.ReadString(kSaveFolder.section, kSaveFolder.key, defaultFolder));
  view_->SetChecked(Control::CheckBox1, ini.Read(kAttachMail, Reader::kWindow));
}

settings::SettingsValues Tsetting::ShownValues() const {
  settings::SettingsValues values;
  values.percentMode = view_->Checked(Control::RadioButton1);
  values.pixelMode = view_->Checked(Control::RadioButton2);
  values.percentValue = view_->Position(Control::TrackBar1);
  // This reads the text unlimited, and non-number text reads as the range's minimum, so okClick
  // limits the boxes before calling this.
  values.width = SpinEditValue(Control::SpinEditWidth);
  values.height = SpinEditValue(Control::SpinEditHeight);
  values.quality = view_->Position(Control::TrackBarCompress);
  values.saveFolder = view_->Text(Control::Edit1);
  values.attachMail = view_->Checked(Control::CheckBox1);
  return values;
}

void Tsetting::ShowPercent(Control label, Control bar) {
  view_->SetText(label, PercentText(view_->Position(bar)));
}

int Tsetting::SpinEditValue(Control control) const {
  return SpinValue(view_->Text(control), RangeOf(control));
}

void Tsetting::SetSpinEditValue(Control control, int value) {
  view_->SetText(control, SpinText(value, RangeOf(control)));
}

void Tsetting::LimitSpinEdit(Control control) {
  // Only a number outside the range is rewritten, and any other text in the box stays exactly as
  // typed.
  if (auto text = TextOnLeaving(view_->Text(control), RangeOf(control))) {
    view_->SetText(control, *text);
  }
}

void Tsetting::CheckRadioButton(Control radio, bool checked) {
  if (view_->Checked(radio) == checked) return;
  view_->SetChecked(radio, checked);
  if (!checked) return;
  // The other button is cleared before the enabling pass, so that pass sees the final pair of
  // states.
  view_->SetChecked(OtherRadioButton(radio), false);
  RadioButton1Click();
}

void Tsetting::RadioButtonClicked(Control radio) { CheckRadioButton(radio, true); }

void Tsetting::RadioButton1Click() {
  for (const ControlLayout& layout : kSettingsLayout) {
    // For example, once RadioButton2 is checked, both spin edits are enabled and TrackBar1 is
    // disabled.
    if (layout.enabledBy) view_->SetEnabled(layout.control, view_->Checked(*layout.enabledBy));
  }
}

void Tsetting::TrackBar1Change() { ShowPercent(Control::Label6, Control::TrackBar1); }

void Tsetting::TrackBarCompressChange() { ShowPercent(Control::Label5, Control::TrackBarCompress); }

void Tsetting::sansyou1Click() {
  const auto folder = context_.chooser.Choose(*view_, HostText("表題"));
  // A cancelled or empty choice leaves Edit1 as it was.
  if (folder && !folder->empty()) view_->SetText(Control::Edit1, *folder);
}

void Tsetting::okClick() {
  // A click on OK takes the focus first, which limits a spin edit holding a number outside its
  // range; a click made without the focus change (by code) gets the same limiting here.
  LimitSpinEdit(Control::SpinEditWidth);
  LimitSpinEdit(Control::SpinEditHeight);
  // Limiting comes first, so the written width and height are always within their ranges.
  settings::FullWrite(context_.exeFolder, ShownValues());
  Close();
}

// Closes without writing anything, so the file keeps what it had before.
void Tsetting::Button1Click() { Close(); }

}  // namespace kobanto
