/*
 * Builds the Qt settings window for tests and gives them helpers around it. SettingsWindow makes
 * an Application over a recording report and a Qt message loop, creates the Tsetting form through
 * it, and keeps the Qt view that form made. WindowTest gives each test its own home and config
 * folders inside its temporary folder, and it drops queued events when the test ends. The free
 * helpers check the controls' laid-out states, find where a slider's thumb is drawn and find out
 * whether a quit has been queued.
 */
#include "tests/qt/WindowFixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <cstdlib>

#include "platform/posix/Cp932.h"
#include "qt/TRadioButton.h"
#include "qt/TSpinEdit.h"
#include "qt/TTrackBar.h"
#include "settings/IniFile.h"

namespace kobanto::test {

using qt::TRadioButton;
using qt::TSpinEdit;
using qt::TTrackBar;

// The header declares report and loop_ before app_, so both already exist when app_ is built from
// them; commandLine_ is also built before the form context refers to it.
SettingsWindow::SettingsWindow(const std::string& exeFolder, FolderChooser& chooser,
                               std::vector<std::string> args)
    : commandLine_(Arguments(std::move(args))), app_(report, loop_) {
  app_.SetTitle("Kobanto");
  // reference is only the slot that CreateForm takes; the form itself is read from the return
  // value.
  TForm* reference = nullptr;
  Tsetting& form = app_.CreateForm(
      reference, std::make_unique<Tsetting>(app_, TsettingContext{commandLine_, exeFolder, chooser},
                                            &qt::SettingsWindow::Make));
  // A dynamic_cast to a reference throws std::bad_cast when the form's view is not a
  // qt::SettingsWindow, so a wrong view stops the test here.
  window_ = &dynamic_cast<qt::SettingsWindow&>(form.View());
}

void SettingsWindow::Show() const {
  window_->show();
  window_->activateWindow();
  // Throwing here stops the test early, so later clicks and key presses never go to a window that
  // lacks the focus.
  if (!QTest::qWaitForWindowActive(window_)) throw std::runtime_error("window not active");
}

void SettingsWindow::Click(const char* button) const {
  // Get throws when no child has that object name, so a misspelt button fails loudly instead of
  // clicking nothing.
  QTest::mouseClick(&Get<QAbstractButton>(button), Qt::LeftButton);
}

// The mkdir results are ignored, so an existing folder is left as it is.
void WindowTest::SetUp() {
  ::mkdir(Path("home").c_str(), 0755);
  ::mkdir(Path("config").c_str(), 0755);
  env_.Set("HOME", Path("home"));
  env_.Set("XDG_CONFIG_HOME", Path("config"));
}

// Events a test posted but never handled, such as a queued quit, would otherwise be delivered in
// the next test's event loop.
void WindowTest::TearDown() { QCoreApplication::removePostedEvents(nullptr); }

void WindowTest::WriteSettings(const std::vector<std::string>& lines) const {
  std::string text;
  // value() throws when a line has no code page 932 form, so a test cannot write a file that the
  // program could not have written.
  for (const auto& line : lines) text += Utf8ToCp932(line).value() + "\r\n";
  // A file the window created would be found first, under the writer's spelling.
  ::unlink(Path("kobanto.ini").c_str());
  WriteText(SettingsFile(), text);
}

std::string WindowTest::Stored(std::string_view section, std::string_view key) const {
  // The file is read through the program's own reader, so the value is decoded as the program
  // would decode it.
  return settings::TIniFile(SettingsFile()).ReadString(section, key, "<none>");
}

void ExpectInitialStates(const SettingsWindow& w, const std::string& folder) {
  EXPECT_TRUE(w.Get<TRadioButton>("RadioButton1").isChecked());
  EXPECT_FALSE(w.Get<TRadioButton>("RadioButton2").isChecked());
  EXPECT_EQ(w.Get<TTrackBar>("TrackBar1").Position(), 30);
  EXPECT_TRUE(w.Get<TTrackBar>("TrackBar1").isEnabled());
  EXPECT_EQ(w.Get<QLabel>("Label6").text(), "30%");
  EXPECT_EQ(w.Get<TSpinEdit>("SpinEditWidth").text(), "480");
  EXPECT_FALSE(w.Get<TSpinEdit>("SpinEditWidth").isEnabled());
  EXPECT_EQ(w.Get<TSpinEdit>("SpinEditHeight").text(), "360");
  EXPECT_FALSE(w.Get<TSpinEdit>("SpinEditHeight").isEnabled());
  EXPECT_EQ(w.Get<TTrackBar>("TrackBarCompress").Position(), 55);
  EXPECT_EQ(w.Get<QLabel>("Label5").text(), "55%");
  EXPECT_EQ(w.Get<QLineEdit>("Edit1").text().toStdString(), folder);
  EXPECT_FALSE(w.Get<QCheckBox>("CheckBox1").isChecked());
}

// The style option is filled from the slider's current state, so the style gives the same handle
// rectangle that it paints.
QRect HandleRect(const QSlider& bar) {
  QStyleOptionSlider option;
  option.initFrom(&bar);
  option.orientation = bar.orientation();
  option.minimum = bar.minimum();
  option.maximum = bar.maximum();
  option.sliderPosition = bar.sliderPosition();
  option.sliderValue = bar.value();
  option.singleStep = bar.singleStep();
  option.pageStep = bar.pageStep();
  option.tickPosition = bar.tickPosition();
  option.tickInterval = bar.tickInterval();
  option.subControls = QStyle::SC_All;
  return bar.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &bar);
}

bool QuitRequested() {
  // A quit request is a queued exit; a loop run now takes it at once, or times out without it.
  bool timedOut = false;
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [&] {
    timedOut = true;
    // exit ends the exec below; the flag, not the exit code 99, tells the caller which way the
    // loop ended.
    QCoreApplication::exit(99);
  });
  // 100 ms is how long a queued quit is given to arrive before the answer is false.
  watchdog.start(100);
  QCoreApplication::exec();
  // When the queued quit ends the loop first, the watchdog never fires and is stopped as it goes
  // out of scope.
  return !timedOut;
}

}  // namespace kobanto::test
