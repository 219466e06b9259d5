#include <malloc.h>

#include <QApplication>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "Unit2/PathRules.h"
#include "kobanto/DeferredSettingsView.h"
#include "kobanto/Startup.h"
#include "platform/CommandLine.h"
#include "platform/ExeFolder.h"
#include "platform/Profile.h"
#include "platform/posix/DirSearch.h"
#include "platform/posix/ProcessLauncher.h"
#include "platform/posix/StandardErrorReport.h"
#include "qt/CompletionWindow.h"
#include "qt/MessageBoxReport.h"
#include "qt/ProgressWindow.h"
#include "qt/QtDisplay.h"
#include "qt/QtFolderChooser.h"
#include "qt/QtMessageLoop.h"
#include "qt/QtTranslations.h"
#include "qt/SettingsWindow.h"

namespace {

constexpr char kNeedsDisplay[] = "設定画面を表示するにはディスプレイが必要です\n";

// Ends a conversion run once its message loop has ended: every file it wrote is closed and the
// companion started, so tearing Qt down would change nothing but the time it takes (Qt's font
// database loads the whole font configuration on its way out only to free it). Builds with
// sanitizers tear down as usual, so that their leak check still sees the whole run.
void EndConversion(int status) {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  std::fflush(nullptr);
  std::quick_exit(status);
#else
  static_cast<void>(status);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kobanto;
  KOBANTO_PROFILE_MARK("main");
  // Every picture of a batch takes and frees buffers of about the same sizes (the source file, the
  // decoded picture, the shrunk copies): keep them all in the heap, and keep what is freed there
  // for the next picture, rather than mapping them anew for each picture and taking every page
  // fault again.
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, -1);
  // A full disk or a file-size limit must come back as a write error, not end the program.
  std::signal(SIGXFSZ, SIG_IGN);
  // A report written to a standard error whose reader has gone must fail as a write, not end the
  // program: the exit status still tells the caller what happened. The companion is started with
  // every signal back at its default.
  std::signal(SIGPIPE, SIG_IGN);

  // Our arguments are paths: read them before Qt sees argv, and give Qt only the program name,
  // so that an argument such as "-style" or "-reverse" stays a path.
  const CommandLine commandLine = CommandLine::FromArgv(argc, argv);

  qt::PrepareQtPlatform();
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  QApplication qtApplication(qtArgc, qtArgv);
  qtApplication.setQuitOnLastWindowClosed(false);
  qt::InstallQtJapanese(qtApplication);
  KOBANTO_PROFILE_MARK("qapplication");
  const qt::DisplayInfo display = qt::DetectDisplay();

  if (!display.present && commandLine.ParamCount() == 0) {
    std::fputs(kNeedsDisplay, stderr);
    return 2;
  }

  qt::QtMessageLoop loop;
  std::unique_ptr<ErrorReport> report;
  if (display.present) {
    report = std::make_unique<qt::MessageBoxReport>(QStringLiteral("Kobanto"));
  } else {
    report = std::make_unique<posix::StandardErrorReport>(loop);
  }
  posix::DetachedProcessLauncher launcher;
  const posix::PosixDirSearch search;
  qt::QtFolderChooser chooser;
  Startup startup(
      {commandLine,
       BatchContext{ExecutableFolder(), display.format, launcher, PosixPathRules(), search},
       chooser,
       *report,
       loop,
       // With arguments the settings window stays hidden: make it only if something asks for it.
       commandLine.ParamCount() > 0 ? DeferredSettingsView::Around(&qt::SettingsWindow::Make)
                                    : Tsetting::ViewFactory(&qt::SettingsWindow::Make),
       &qt::CompletionWindow::Make,
       {}});
  if (display.present) startup.SetProgressWindow(&qt::ProgressWindow::Make);
  startup.CreateWindows();
  const int status = startup.Run();
  if (commandLine.ParamCount() > 0) EndConversion(status);
  return status;
}
