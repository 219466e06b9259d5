// The Qt progress window in the real start-up sequence, on Qt's offscreen platform: it appears for
// a long batch with its texts, is gone before the error report or the close chain, and a short
// batch shows none.
#include <gtest/gtest.h>

#include <thread>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>

#include "kobanto/Startup.h"
#include "platform/Errors.h"
#include "platform/posix/Cp932.h"
#include "platform/posix/DirSearch.h"
#include "qt/CompletionWindow.h"
#include "qt/ProgressWindow.h"
#include "qt/QtMessageLoop.h"
#include "qt/SettingsWindow.h"
#include "tests/conversion/Timeline.h"
#include "tests/support/Fakes.h"
#include "tests/support/JpegMaker.h"
#include "tests/support/TempDir.h"

namespace kobanto {
namespace {

using std::chrono::hours;
using std::chrono::milliseconds;
using Events = std::vector<std::string>;

// The error report, noted on the timeline.
class TimelineReport : public ErrorReport {
 public:
  explicit TimelineReport(test::Timeline& timeline) : timeline_(timeline) {}
  void Show(const std::string& message) override { timeline_.Add("report " + message); }

 private:
  test::Timeline& timeline_;
};

// The real Qt window, noting on the timeline what it shows once it is visible.
class WatchedWindow : public ProgressView {
 public:
  explicit WatchedWindow(test::Timeline& timeline) : timeline_(timeline) {}
  void ShowProgress(const ProgressText& text) override {
    window_.ShowProgress(text);
    const QString seen = window_.windowTitle() + " " + window_.findChild<QLabel*>("Count")->text() +
                         " " + window_.findChild<QLabel*>("FileName")->text() + " " +
                         QString::number(window_.findChild<QProgressBar*>("Bar")->value());
    if (window_.isVisible() && seen != last_) timeline_.Add("visible " + seen.toStdString());
    last_ = seen;
  }
  void Pump() override { window_.Pump(); }
  void CloseProgress() override {
    window_.CloseProgress();
    timeline_.Add(window_.isVisible() ? "still visible" : "closed");
  }

 private:
  test::Timeline& timeline_;
  qt::ProgressWindow window_;
  QString last_;
};

bool AnyProgressWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == "ProgressWindow") return true;
  }
  return false;
}

class ProgressWindowTest : public test::TempDirTest {
 protected:
  void TearDown() override { QCoreApplication::removePostedEvents(nullptr); }

  Startup Make(const CommandLine& commandLine, std::function<bool()> batch) {
    return Startup(StartupContext{
        commandLine, BatchContext{Folder(), DisplayFormat{}, launcher, PosixPathRules(), search},
        chooser, report, loop, &qt::SettingsWindow::Make, &qt::CompletionWindow::Make,
        std::move(batch)});
  }

  // Gives startup the Qt progress window after delay, watched.
  void Watch(Startup& startup, milliseconds delay) {
    startup.SetProgressWindow(
        [this] {
          timeline.Add("made");
          return std::make_unique<WatchedWindow>(timeline);
        },
        delay);
  }

  // A batch that lets the window come up, then reports itself half done and ends with end().
  std::function<bool()> LongBatch(std::function<bool()> end) {
    return [this, end] {
      EXPECT_TRUE(timeline.WaitFor("made"));
      return end();
    };
  }

  test::Timeline timeline;
  qt::QtMessageLoop loop;
  TimelineReport report{timeline};
  test::RecordingLauncher launcher;
  const posix::PosixDirSearch search;
  test::AnsweringChooser chooser;
};

TEST_F(ProgressWindowTest, ALongBatchShowsTheWindowWhichIsGoneBeforeTheErrorReport) {
  const CommandLine args = test::Arguments({"a.jpg", "b.jpg"});
  auto startup = Make(args, LongBatch([this]() -> bool {
                        EXPECT_TRUE(timeline.WaitFor("visible 変換中 0 / 0  0"));
                        throw EJPEG("JPEG エラー #52");
                      }));
  Watch(startup, milliseconds(0));
  startup.CreateWindows();
  const Events events = timeline.Events();
  ASSERT_GE(events.size(), 4u);
  EXPECT_EQ(events[0], "made");
  EXPECT_EQ(events[1], "visible 変換中 0 / 0  0");
  EXPECT_EQ(Events(events.end() - 2, events.end()), (Events{"closed", "report JPEG エラー #52"}));
  EXPECT_FALSE(AnyProgressWindow());
  // As without the window: the completion window stays, the settings window stays hidden.
  EXPECT_TRUE(startup.Windows().henkan->Window().WindowVisible());
  EXPECT_FALSE(startup.Windows().setting->Window().WindowVisible());
}

TEST_F(ProgressWindowTest, ALongBatchThatEndsClosesTheWindowAndTheProgramEnds) {
  const CommandLine args = test::Arguments({"a.jpg"});
  auto startup = Make(args, LongBatch([this] {
                        EXPECT_TRUE(timeline.WaitFor("visible 変換中 0 / 0  0"));
                        return true;
                      }));
  Watch(startup, milliseconds(0));
  startup.CreateWindows();
  EXPECT_EQ(timeline.Events().back(), "closed");
  EXPECT_FALSE(AnyProgressWindow());
  QTimer::singleShot(10000, [] { QCoreApplication::exit(99); });
  EXPECT_EQ(startup.Run(), 0);
}

TEST_F(ProgressWindowTest, AShortBatchShowsNoWindow) {
  const CommandLine args = test::Arguments({"a.jpg"});
  auto startup = Make(args, [] { return true; });
  Watch(startup, hours(1));
  startup.CreateWindows();
  EXPECT_EQ(timeline.Events(), Events{});
  QTimer::singleShot(10000, [] { QCoreApplication::exit(99); });
  EXPECT_EQ(startup.Run(), 0);
}

// The companion is started by start-up's own thread, after the window has gone, as it is when the
// batch runs on that thread.
class ThreadRecordingLauncher : public ProcessLauncher {
 public:
  explicit ThreadRecordingLauncher(test::Timeline& timeline) : timeline_(timeline) {}
  void Launch(const std::string& program, const std::string& argument) override {
    timeline_.Add("launch " + program.substr(program.rfind('/') + 1) + " " +
                  argument.substr(argument.rfind('/') + 1));
    thread = std::this_thread::get_id();
  }
  std::thread::id thread;

 private:
  test::Timeline& timeline_;
};

TEST_F(ProgressWindowTest, TheRealBatchHandsOverFromStartUpsThreadAfterTheWindowHasGone) {
  test::WriteText(Path("kobanto.ini"), Utf8ToCp932("[縮小後画像]\r\n保存先フォルダ=" + Folder() +
                                                   "\r\n[設定]\r\nメールに添付=1\r\n")
                                           .value());
  test::JpegRecipe recipe;
  recipe.width = 64;
  recipe.height = 48;
  test::WriteJpeg(Path("a.jpg"), recipe);
  ThreadRecordingLauncher companion(timeline);
  const CommandLine args = test::Arguments({Path("a.jpg")});
  Startup startup(
      StartupContext{args,
                     BatchContext{Folder(), DisplayFormat{}, companion, PosixPathRules(), search},
                     chooser,
                     report,
                     loop,
                     &qt::SettingsWindow::Make,
                     &qt::CompletionWindow::Make,
                     {}});
  // The window is asked for at once, but the batch ends on its own and may have ended before.
  Watch(startup, milliseconds(0));
  startup.CreateWindows();
  const Events events = timeline.Events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), "launch SendTo.exe S_a.jpg");
  if (events.front() == "made") {
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[events.size() - 2], "closed");
  }
  EXPECT_EQ(companion.thread, std::this_thread::get_id());
  EXPECT_TRUE(test::Exists(Path("S_a.jpg")));
  QTimer::singleShot(10000, [] { QCoreApplication::exit(99); });
  EXPECT_EQ(startup.Run(), 0);
}

TEST(QtProgressWindowTest, ShowsTheTextsAndClosesOnlyWhenTheBatchEnds) {
  qt::ProgressWindow window;
  window.ShowProgress(ProgressText{"変換中", "3 / 10", "写真 4.jpg", 3, 10});
  window.Pump();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.windowTitle(), "変換中");
  EXPECT_EQ(window.findChild<QLabel*>("Count")->text(), "3 / 10");
  EXPECT_EQ(window.findChild<QLabel*>("FileName")->text(), "写真 4.jpg");
  EXPECT_EQ(window.findChild<QProgressBar*>("Bar")->maximum(), 10);
  EXPECT_EQ(window.findChild<QProgressBar*>("Bar")->value(), 3);
  // The user cannot close it: the batch cannot be stopped halfway.
  window.close();
  EXPECT_TRUE(window.isVisible());
  window.ShowProgress(ProgressText{"変換中", "10 / 10", "", 10, 10});
  EXPECT_EQ(window.findChild<QProgressBar*>("Bar")->value(), 10);
  window.CloseProgress();
  EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace kobanto
