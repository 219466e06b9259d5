#include "kobanto/Startup.h"

#include "platform/Profile.h"
#include "platform/Text.h"

namespace kobanto {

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
  // The batch runs while the completion window is being created, before the message loop; a long
  // one shows its progress meanwhile, and its window is gone again before the batch's end is acted
  // on (the completion window's close, or the error report).
  return RunWithProgress(
      [this](BatchProgress* progress) {
        if (context_.batch) return context_.batch();
        return kobanto::RunBatch(context_.commandLine, context_.batchContext, progress);
      },
      progressView_, progressDelay_);
}

}  // namespace kobanto
