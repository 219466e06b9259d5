/*
 * Drives the settings window's logic through FakeView, with a recording error report, a recording
 * message loop and a scripted folder chooser. Each test writes or reads the settings file in the
 * fixture's temporary folder. Create builds the form through the Application, and its view factory
 * stores the FakeView in view_. A test must call Create before touching view_. HostFolders fixes
 * the documents folder a first start should store.
 */
#include "Unit1/Tsetting.h"

#include <gtest/gtest.h>
#include <memory>

#include "platform/Text.h"
#include "settings/IniFile.h"
#include "settings/SettingsTable.h"
#include "tests/settings_window/FakeView.h"
#include "tests/settings_window/HostFolders.h"
#include "tests/support/Fakes.h"
#include "tests/support/ModeFlagCases.h"
#include "tests/support/TempDir.h"

namespace kobanto {
namespace {

using settings::kImageSection;
using settings::kOptionsSection;

// The settings window's logic over a view without a toolkit, in a temporary executable folder,
// with a documents folder the test knows.
class TsettingTest : public test::TempDirTest {
 protected:
  // Builds a new form on each call. The factory lambda sets view_ when the form asks for its view,
  // so view_ always points at the latest form's view.
  Tsetting& Create(std::vector<std::string> args = {}) {
    // The CommandLine is kept in a member because the context takes a reference to it; a local
    // would dangle once Create returns.
    commandLine_ = std::make_unique<CommandLine>(test::Arguments(std::move(args)));
    TForm* reference = nullptr;
    return app_.CreateForm(reference, std::make_unique<Tsetting>(
                                          app_, TsettingContext{*commandLine_, Folder(), chooser_},
                                          [this](Tsetting& form) {
                                            auto view = std::make_unique<test::FakeView>(form);
                                            view_ = view.get();
                                            return view;
                                          }));
  }

  // Each line has the form "section/key=value", split on "\n". For example "縮小後画像/幅=640" writes
  // key "幅" with value "640" in section "縮小後画像". A line needs a "/" before its "=".
  void WriteSettings(std::string_view lines) const {
    settings::TIniFile ini(Path("Kobanto.ini"));
    std::string_view rest = lines;
    while (!rest.empty()) {
      const auto end = rest.find('\n');
      const std::string_view line = rest.substr(0, end);
      const auto eq = line.find('=');
      const auto slash = line.find('/');
      ini.WriteString(line.substr(0, slash), line.substr(slash + 1, eq - slash - 1),
                      line.substr(eq + 1));
      // The last line has no "\n": find gives npos, substr takes the rest, and rest is then
      // emptied to end the loop.
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
  }

  std::string Stored(std::string_view section, std::string_view key) const {
    return settings::TIniFile(Path("Kobanto.ini")).ReadString(section, key, "<none>");
  }

  std::string Documents() const { return host_.Documents(); }

  // Declared before app_, so the environment is set up before the form exists and restored only
  // after app_ and its forms are gone.
  test::HostFolders host_{dir_.Path()};
  test::RecordingReport errors_;
  test::RecordingLoop loop_;
  test::AnsweringChooser chooser_;
  // Takes errors_ and loop_, which are declared earlier and so exist by then.
  Application app_{errors_, loop_};
  std::unique_ptr<CommandLine> commandLine_;
  test::FakeView* view_ = nullptr;
};

// A file argument puts the form in conversion mode, which neither writes the file nor sizes labels
// nor fills the folder box.
TEST_F(TsettingTest, ConversionModeLeavesTheControlsAndTheFileAlone) {
  Create({"a.jpg"});
  EXPECT_FALSE(test::Exists(Path("kobanto.ini")));
  EXPECT_FALSE(view_->labelsSized);
  EXPECT_EQ(view_->Text(Control::Edit1), "");
}

TEST_F(TsettingTest, FirstStartWritesTheControlsInitialValuesWithTheDocumentsFolder) {
  Create();
  EXPECT_TRUE(errors_.messages.empty());
  EXPECT_TRUE(view_->labelsSized);
  EXPECT_EQ(view_->Text(Control::Edit1), Documents());
  const struct {
    std::string_view key, value;
  } stored[] = {{"％指定", "1"}, {"Pixel指定", "0"}, {"％指定値", "30"},
                {"幅", "480"},   {"高さ", "360"},    {"圧縮率", "55"}};
  for (const auto& s : stored) EXPECT_EQ(Stored(kImageSection, s.key), s.value) << s.key;
  EXPECT_EQ(Stored(kImageSection, "保存先フォルダ"), Documents());
  EXPECT_EQ(Stored(kOptionsSection, "メールに添付"), "0");
}

// The two mode flags as loaded: which radio button is checked and which size controls work.
TEST_F(TsettingTest, ModeFlagsDecideTheRadioButtonsAndTheEnabledControls) {
  // Each round writes both flags again and creates a new form, so view_ moves to that round's
  // view.
  for (const test::ModeFlagCase& c : test::kModeFlagCases) {
    SCOPED_TRACE(std::string(c.percentMode) + c.pixelMode);
    WriteSettings(std::string("縮小後画像/％指定=") + c.percentMode +
                  "\n縮小後画像/Pixel指定=" + c.pixelMode);
    Create();
    EXPECT_EQ(view_->Checked(Control::RadioButton1), c.radio1);
    EXPECT_EQ(view_->Checked(Control::RadioButton2), c.radio2);
    EXPECT_EQ(view_->Enabled(Control::TrackBar1), c.radio1);
    EXPECT_EQ(view_->Enabled(Control::SpinEditWidth), c.radio2);
    EXPECT_EQ(view_->Enabled(Control::SpinEditHeight), c.radio2);
  }
}

// The loaded values are limited to each control. 150 becomes 100 on TrackBar1, -5 becomes 0 on
// TrackBarCompress, and 5000 becomes 1600 for the width. The height "0x4B" is read as hex, 75. A 2
// checks CheckBox1. OK writes the limited values, and the unleft "9999" in the height box is
// stored as 1200, the height limit this test expects.
TEST_F(TsettingTest, LoadsValuesLimitedToTheControlsAndOkWritesThemLimited) {
  WriteSettings(
      "縮小後画像/％指定値=150\n縮小後画像/圧縮率=-5\n縮小後画像/幅=5000\n縮小後画像/高さ=0x4B\n"
      "縮小後画像/保存先フォルダ=\n設定/メールに添付=2");
  Tsetting& form = Create();
  EXPECT_EQ(view_->Position(Control::TrackBar1), 100);
  EXPECT_EQ(view_->Text(Control::Label6), "100%");
  EXPECT_EQ(view_->Position(Control::TrackBarCompress), 0);
  EXPECT_EQ(view_->Text(Control::Label5), "0%");
  EXPECT_EQ(view_->Text(Control::SpinEditWidth), "1600");
  EXPECT_EQ(view_->Text(Control::SpinEditHeight), "75");
  EXPECT_EQ(view_->Text(Control::Edit1), "");
  EXPECT_TRUE(view_->Checked(Control::CheckBox1));

  view_->Drag(Control::TrackBarCompress, 73);
  EXPECT_EQ(view_->Text(Control::Label5), "73%");
  view_->SetText(Control::SpinEditHeight, "9999");  // typed, not yet left
  form.okClick();
  EXPECT_EQ(loop_.quit, 0);
  EXPECT_EQ(Stored(kImageSection, "％指定値"), "100");
  EXPECT_EQ(Stored(kImageSection, "圧縮率"), "73");
  EXPECT_EQ(Stored(kImageSection, "幅"), "1600");
  EXPECT_EQ(Stored(kImageSection, "高さ"), "1200");
  EXPECT_EQ(Stored(kImageSection, "保存先フォルダ"), "");
  EXPECT_EQ(Stored(kOptionsSection, "メールに添付"), "1");
}

// A box showing something that is not a number writes the minimum and keeps its text.
TEST_F(TsettingTest, OkWritesTheMinimumForATextThatIsNotANumber) {
  // Both the non-number "1.5" and the empty text store the width minimum, 30.
  for (const char* text : {"1.5", ""}) {
    SCOPED_TRACE(text);
    Tsetting& form = Create();
    view_->SetText(Control::SpinEditWidth, text);
    form.okClick();
    EXPECT_EQ(Stored(kImageSection, "幅"), "30");
    EXPECT_EQ(view_->Text(Control::SpinEditWidth), text);
  }
}

TEST_F(TsettingTest, RadioClicksSwitchTheSizeControls) {
  Tsetting& form = Create();
  view_->Click(Control::RadioButton2);
  EXPECT_FALSE(view_->Checked(Control::RadioButton1));
  EXPECT_FALSE(view_->Enabled(Control::TrackBar1));
  EXPECT_TRUE(view_->Enabled(Control::SpinEditWidth));
  view_->Click(Control::RadioButton1);
  EXPECT_TRUE(view_->Enabled(Control::TrackBar1));
  EXPECT_FALSE(view_->Enabled(Control::SpinEditHeight));
  form.okClick();
  EXPECT_EQ(Stored(kImageSection, "％指定"), "1");
  EXPECT_EQ(Stored(kImageSection, "Pixel指定"), "0");
}

// The radio buttons' rule: a click checks the button and clears the other, a click on the checked
// one changes nothing, and after loading both may be clear until a click.
TEST_F(TsettingTest, ARadioClickChecksThatButtonAndClearsTheOther) {
  // With both flags 0, neither radio button is checked after loading.
  WriteSettings("縮小後画像/％指定=0\n縮小後画像/Pixel指定=0");
  Create();
  ASSERT_FALSE(view_->Checked(Control::RadioButton1));
  ASSERT_FALSE(view_->Checked(Control::RadioButton2));
  const struct {
    Control clicked;
    bool radio1, radio2;
  } clicks[] = {
      {Control::RadioButton2, false, true},
      {Control::RadioButton2, false, true},  // the checked one: nothing
      {Control::RadioButton1, true, false},
      {Control::RadioButton1, true, false},
  };
  for (const auto& c : clicks) {
    view_->Click(c.clicked);
    EXPECT_EQ(view_->Checked(Control::RadioButton1), c.radio1);
    EXPECT_EQ(view_->Checked(Control::RadioButton2), c.radio2);
    EXPECT_EQ(view_->Enabled(Control::TrackBar1), c.radio1);
    EXPECT_EQ(view_->Enabled(Control::SpinEditWidth), c.radio2);
    EXPECT_EQ(view_->Enabled(Control::SpinEditHeight), c.radio2);
  }
}

TEST_F(TsettingTest, TheFolderChooserFillsTheEditBoxOnlyWithAFolder) {
  Tsetting& form = Create();
  chooser_.answer = "/data/写真";
  form.sansyou1Click();
  EXPECT_EQ(view_->Text(Control::Edit1), "/data/写真");
  // A cancelled chooser (nullopt) and an empty answer both leave the box as it was. Each of the
  // three clicks still records the title.
  chooser_.answer.reset();
  form.sansyou1Click();
  chooser_.answer = "";
  form.sansyou1Click();
  EXPECT_EQ(view_->Text(Control::Edit1), "/data/写真");
  EXPECT_EQ(chooser_.titles, (std::vector<std::string>(3, HostText("表題"))));
}

TEST_F(TsettingTest, CancelClosesWithoutWriting) {
  WriteSettings("縮小後画像/幅=640");
  const std::string before = test::ReadText(Path("Kobanto.ini"));
  Tsetting& form = Create();
  view_->SetText(Control::SpinEditWidth, "800");
  // Button1Click quits with status 0 and leaves the file's bytes as they were before the window
  // opened.
  form.Button1Click();
  EXPECT_EQ(loop_.quit, 0);
  EXPECT_EQ(test::ReadText(Path("Kobanto.ini")), before);
}

// A folder the settings file cannot hold is refused; the window stays with the user's values.
TEST_F(TsettingTest, ARefusedFolderIsReportedAndTheWindowStays) {
  Tsetting& form = Create();
  // Read after Create because a first start has already written the file. The refused OK must
  // leave those bytes unchanged.
  const std::string before = test::ReadText(Path("kobanto.ini"));
  const std::string folder = test::HostFolders::UnstorableFolder();
  view_->SetText(Control::Edit1, folder);
  // Guard routes the refusal into errors_. No quit is posted, so the window stays with the typed
  // folder.
  app_.Guard([&] { form.okClick(); });
  EXPECT_EQ(errors_.messages,
            std::vector<std::string>{HostText("保存先フォルダ ") + folder +
                                     HostText(" は設定ファイルに保存できません")});
  EXPECT_FALSE(loop_.quit.has_value());
  EXPECT_EQ(view_->Text(Control::Edit1), folder);
  EXPECT_EQ(test::ReadText(Path("kobanto.ini")), before);
}

}  // namespace
}  // namespace kobanto
