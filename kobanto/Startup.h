#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "Unit1/Tsetting.h"
#include "Unit2/Batch.h"
#include "Unit2/Progress.h"
#include "Unit2/Thenkan.h"
#include "kobanto/Forms.h"
#include "platform/Application.h"
#include "platform/CommandLine.h"
#include "platform/ErrorReport.h"
#include "platform/FolderChooser.h"

namespace kobanto {

// What start-up learnt before the windows existed, the host facilities the windows use, and the
// front end that shows them. Tests replace the report, the launcher, the chooser and, for the
// frame alone, the batch.
struct StartupContext {
  const CommandLine& commandLine;
  BatchContext batchContext;
  FolderChooser& chooser;
  ErrorReport& report;
  MessageLoop& loop;
  Tsetting::ViewFactory settingsView;
  Thenkan::WindowFactory completionWindow;
  std::function<bool()> batch;  // empty: the conversion batch
};

// The start-up sequence: the title, the settings window (the main window), the completion window
// (whose creation runs the batch), the run mode, then the message loop.
class Startup {
 public:
  explicit Startup(StartupContext context);

  // Sets the title and creates both windows in order; with arguments, keeps the settings window
  // hidden and shows the completion window.
  void CreateWindows();
  // Gives a batch that is still running after delay a progress window made by makeView (the delay
  // is a seam for tests). Without it, as headless, nothing is shown. Call before CreateWindows.
  void SetProgressWindow(ProgressViewFactory makeView,
                         std::chrono::milliseconds delay = kProgressDelay) {
    progressView_ = std::move(makeView);
    progressDelay_ = delay;
  }

  // Runs the message loop until the quit request; returns the exit status.
  int Run() { return application_.Run(); }

  Application& App() { return application_; }
  Forms& Windows() { return forms_; }

 private:
  bool RunBatch();

  StartupContext context_;
  Application application_;
  Forms forms_;
  ProgressViewFactory progressView_;
  std::chrono::milliseconds progressDelay_ = kProgressDelay;
};

}  // namespace kobanto
