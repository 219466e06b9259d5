#include "kobanto/Startup.h"

#include <vector>

#include "platform/Profile.h"
#include "platform/Text.h"

namespace kobanto {
namespace {

// Keeps the launches a batch asks for, so that the companion is started from start-up's own
// thread once the batch's thread has ended, as it is when the batch runs on start-up's thread.
class LaunchesAfterwards : public ProcessLauncher {
 public:
  void Launch(const std::string& program, const std::string& argument) override {
    launches_.push_back({program, argument});
  }
  void LaunchWith(ProcessLauncher& launcher) const {
    for (const auto& [program, argument] : launches_) launcher.Launch(program, argument);
  }

 private:
  std::vector<std::pair<std::string, std::string>> launches_;
};

}  // namespace

Startup::Startup(StartupContext context)
    : context_(std::move(context)), application_(context_.report, context_.loop) {}

void Startup::CreateWindows() {
  application_.SetTitle(HostText("Kobanto"));
  application_.CreateForm(
      forms_.setting,
      std::make_unique<Tsetting>(
          application_,
          TsettingContext{context_.commandLine, context_.batchContext.exeFolder, context_.chooser},
          context_.settingsView));
  KOBANTO_PROFILE_MARK("setting-window");
  Thenkan& henkan = application_.CreateForm(
      forms_.henkan,
      std::make_unique<Thenkan>(
          application_, forms_.setting, [this] { return RunBatch(); }, context_.completionWindow));
  KOBANTO_PROFILE_MARK("completion-window");
  if (context_.commandLine.ParamCount() > 0) {
    application_.SetShowMainForm(false);
    henkan.Window().ShowWindow();
  }
}

bool Startup::RunBatch() {
  KOBANTO_PROFILE_MARK("batch");
  if (context_.batch)
    return RunWithProgress([this](BatchProgress*) { return context_.batch(); }, progressView_,
                           progressDelay_);
  if (!progressView_) return kobanto::RunBatch(context_.commandLine, context_.batchContext);
  // The batch runs while the completion window is being created, before the message loop; a long
  // one shows its progress meanwhile, and its window is gone again before the batch's end is acted
  // on: the hand-off to the companion, then the completion window's close or the error report.
  const BatchContext& host = context_.batchContext;
  LaunchesAfterwards launches;
  const BatchContext onItsThread{host.exeFolder, host.display, launches, host.rules, host.search};
  const bool ended = RunWithProgress(
      [&](BatchProgress* progress) {
        return kobanto::RunBatch(context_.commandLine, onItsThread, progress);
      },
      progressView_, progressDelay_);
  launches.LaunchWith(host.launcher);
  return ended;
}

}  // namespace kobanto
