/*
 * Exercises Startup's window creation and message loop with real Qt windows, a fake launcher and
 * chooser, and a recording report. Each test builds a Startup through Make, calls CreateWindows,
 * which the tests expect to create the settings window and then the completion window, running the
 * batch callback on the way, and usually then RunLoop, whose result is the loop's exit status.
 * What the batch callback returns or throws decides whether the settings window shows, the loop
 * ends at once, or the completion window stays open. Without a display, errors go to standard
 * error, captured here by StderrCapture, and the status becomes 1.
 */
#include "kobanto/Startup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

#include <QWidget>

#include "platform/Errors.h"
#include "platform/posix/DirSearch.h"
#include "platform/posix/StandardErrorReport.h"
#include "qt/CompletionWindow.h"
#include "qt/QtMessageLoop.h"
#include "qt/SettingsWindow.h"
#include "tests/support/Fakes.h"
#include "tests/support/TempDir.h"

namespace kobanto {
namespace {

using test::Arguments;

// The Qt window a form is shown in.
QWidget& Widget(TForm* form) { return dynamic_cast<QWidget&>(form->Window()); }

// Runs the message loop with a watchdog, doing `during` once the loop runs.
int RunLoop(Startup& startup, std::function<void()> during = {}) {
  // Watchdog: after 10 s the loop ends with 99, so a window that never closes fails the status
  // check instead of hanging the test.
  QTimer::singleShot(10000, [] { QCoreApplication::exit(99); });
  // A zero-delay timer fires only once the loop handles events, so `during` sees the windows as
  // the running loop has them.
  if (during) QTimer::singleShot(0, during);
  return startup.Run();
}

class StartupTest : public test::TempDirTest {
 protected:
  // Drops events posted but not yet handled, so none reach objects of the next test.
  void TearDown() override { QCoreApplication::removePostedEvents(nullptr); }

  // With a display, errors go to the recording report; without one, to standard error.
  Startup Make(const CommandLine& commandLine, std::function<bool()> batch, bool display = true) {
    // The cast gives both branches the common type ErrorReport, since the recording report and the
    // standard error report are different classes.
    ErrorReport& shown = display ? static_cast<ErrorReport&>(report) : headless;
    return Startup(StartupContext{
        commandLine, BatchContext{Folder(), DisplayFormat{}, launcher, PosixPathRules(), search},
        chooser, shown, loop, &qt::SettingsWindow::Make, &qt::CompletionWindow::Make,
        std::move(batch)});
  }

  // loop must stay declared above headless: members are built in declaration order, and headless
  // takes loop in its initializer.
  qt::QtMessageLoop loop;
  test::RecordingReport report;
  posix::StandardErrorReport headless{loop};
  test::RecordingLauncher launcher;
  const posix::PosixDirSearch search;
  test::AnsweringChooser chooser;
};

TEST_F(StartupTest, CreatesTheSettingsWindowFirstAsTheMainWindowThenRunsTheBatch) {
  const CommandLine args = Arguments({"a.jpg"});
  bool ran = false;
  // Set only after Make returns, because the callback needs the very Startup it is passed into;
  // the lambda captures self by reference.
  Startup* self = nullptr;
  auto startup = Make(args, [&] {
    ran = true;
    // Both references are set by the time the completion window's creation handler runs.
    EXPECT_NE(self->Windows().setting, nullptr);
    EXPECT_NE(self->Windows().henkan, nullptr);
    EXPECT_EQ(self->App().MainForm(), self->Windows().setting);
    return true;
  });
  self = &startup;
  startup.CreateWindows();
  EXPECT_TRUE(ran);
  EXPECT_EQ(startup.App().Title(), "Kobanto");
  EXPECT_EQ(Widget(startup.Windows().setting).windowTitle(), "設定 -Kobanto Ver1.0-");
  EXPECT_EQ(Widget(startup.Windows().henkan).windowTitle(), "変換終了");
}

TEST_F(StartupTest, SettingsModeShowsOnlyTheSettingsWindowAndEndsWhenItCloses) {
  const CommandLine args = Arguments({});
  int batchRuns = 0;
  // The comma operator counts the run and still returns false, the result for settings mode.
  auto startup = Make(args, [&] { return ++batchRuns, false; });
  startup.CreateWindows();
  bool settingShown = false, henkanShown = true;
  int status = RunLoop(startup, [&] {
    settingShown = Widget(startup.Windows().setting).isVisible();
    henkanShown = Widget(startup.Windows().henkan).isVisible();
    Widget(startup.Windows().setting).close();  // the close box
  });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(settingShown);
  EXPECT_FALSE(henkanShown);
  EXPECT_TRUE(report.messages.empty());
}

TEST_F(StartupTest, AConversionThatCompletesEndsAsSoonAsTheLoopStarts) {
  const CommandLine args = Arguments({"a.jpg", "b.JPG"});
  auto startup = Make(args, [] { return true; });
  startup.CreateWindows();
  // A batch that returns true turns off showing the main form, so the loop has nothing to wait
  // for.
  EXPECT_FALSE(startup.App().ShowMainForm());
  EXPECT_FALSE(Widget(startup.Windows().setting).isVisible());
  bool loopRanSomething = false;
  int status = RunLoop(startup, [&] { loopRanSomething = true; });
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(Widget(startup.Windows().setting).isVisible());
  EXPECT_TRUE(report.messages.empty());
  (void)loopRanSomething;
}

TEST_F(StartupTest, AFailedConversionIsReportedOnceAndTheCompletionWindowStaysUntilClosed) {
  const CommandLine args = Arguments({"a.jpg", "missing.jpg", "c.jpg"});
  int processed = 0;
  auto startup = Make(args, [&]() -> bool {
    // The fake stops by throwing at the second argument, so processed ends at 1: only a.jpg counts
    // and c.jpg is never reached.
    for (int i = 1; i <= args.ParamCount(); ++i) {
      if (i == 2) throw EFOpenError(MessageText(msg::kFileOpen, args.ParamStr(i)));
      ++processed;
    }
    return true;
  });
  startup.CreateWindows();
  // The failure is reported during CreateWindows, before any loop runs.
  ASSERT_EQ(report.messages.size(), 1u);
  EXPECT_EQ(report.messages[0], "ファイル missing.jpg は開けません");
  EXPECT_EQ(processed, 1);
  EXPECT_TRUE(Widget(startup.Windows().henkan).isVisible());

  bool stillOpen = false, settingHidden = false;
  int status = RunLoop(startup, [&] {
    // The loop keeps running with the completion window until the user closes it.
    QTimer::singleShot(50, [&] {
      stillOpen = Widget(startup.Windows().henkan).isVisible();
      settingHidden = !Widget(startup.Windows().setting).isVisible();
      Widget(startup.Windows().henkan).close();
    });
  });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(stillOpen);
  EXPECT_TRUE(settingHidden);
  EXPECT_EQ(report.messages.size(), 1u);
}

TEST_F(StartupTest, ClosingAWindowThatIsNotTheMainWindowOnlyHidesIt) {
  const CommandLine args = Arguments({});
  auto startup = Make(args, [] { return false; });
  startup.CreateWindows();
  // A window other than the main one: hiding it is all that closing does.
  TForm& henkan = *startup.Windows().henkan;
  Widget(&henkan).show();
  // Keeps the loop from showing the settings window on its own; `during` shows it instead.
  startup.App().SetShowMainForm(false);
  int status = RunLoop(startup, [&] {
    Widget(startup.Windows().setting).show();
    // The completion window's close handler closes the settings window, which ends the loop.
    henkan.Close();
  });
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(Widget(&henkan).isVisible());
}

TEST_F(StartupTest, TheReportGuardsEveryKindOfError) {
  struct Case {
    std::function<void()> fail;
    std::string shown;
  } cases[] = {
      {[] { throw EJPEG("JPEG エラー #52"); }, "JPEG エラー #52"},
      {[] { throw std::bad_alloc(); }, "メモリが足りません"},
      {[] { throw std::runtime_error("plain"); }, "plain"},
  };
  // Each case has its own report, loop and Application, so one case's message never counts for the
  // next.
  for (const auto& c : cases) {
    test::RecordingReport record;
    qt::QtMessageLoop loop;
    Application app(record, loop);
    bool after = false;
    app.Guard([&] {
      c.fail();
      after = true;
    });
    // Guard stops the function at the throw and reports it; std::bad_alloc is shown as a fixed
    // message instead of what().
    EXPECT_FALSE(after);
    ASSERT_EQ(record.messages.size(), 1u);
    EXPECT_EQ(record.messages[0], c.shown);
  }
}

// Captures what is written to standard error while it lives.
class StderrCapture {
 public:
  // stderr is flushed before the redirect so text buffered earlier goes to the old target; saved_
  // keeps the original descriptor 2.
  StderrCapture() : file_(std::tmpfile()) {
    std::fflush(stderr);
    saved_ = ::dup(2);
    ::dup2(::fileno(file_), 2);
  }
  // Restores descriptor 2 and closes saved_ and file_, so it is called once per capture.
  std::string Text() {
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
    // Writing left the position at the end; rewinding lets the loop below read from the start.
    std::rewind(file_);
    std::string text;
    char buffer[512];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) text.append(buffer, n);
    std::fclose(file_);
    return text;
  }

 private:
  std::FILE* file_;
  int saved_;
};

TEST_F(StartupTest, WithoutADisplayTheReportGoesToStandardErrorAndTheRunEndsWithStatusOne) {
  const CommandLine args = Arguments({"a.jpg", "b.jpg"});
  auto startup = Make(
      args, []() -> bool { throw EFCreateError(MessageText(msg::kFileCreate, "/out/S_b.jpg")); },
      /*display=*/false);
  // Made before CreateWindows so writes from the batch and from the loop both land in the file.
  StderrCapture capture;
  startup.CreateWindows();
  int status = RunLoop(startup);
  EXPECT_EQ(capture.Text(), "ファイル /out/S_b.jpg を作成できません.\n");
  EXPECT_EQ(status, 1);
}

TEST_F(StartupTest, WithoutADisplayARunWithoutErrorEndsWithStatusZero) {
  const CommandLine args = Arguments({"a.jpg"});
  auto startup = Make(
      args, [] { return true; }, /*display=*/false);
  StderrCapture capture;
  startup.CreateWindows();
  int status = RunLoop(startup);
  EXPECT_EQ(capture.Text(), "");
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace kobanto
