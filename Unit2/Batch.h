#pragma once

#include <string>

#include "Unit2/PathRules.h"
#include "platform/CommandLine.h"
#include "platform/DirSearch.h"
#include "platform/Display.h"
#include "platform/ProcessLauncher.h"

namespace kobanto {

// What the batch learns from start-up: where the settings file and the companion are, the
// display's format, and the host's paths, file system and process launcher.
struct BatchContext {
  std::string exeFolder;
  DisplayFormat display;
  ProcessLauncher& launcher;
  const PathRules& rules;
  const DirSearch& search;
};

// The conversion batch over the command-line arguments. Returns true when it went through to its
// end, so that the completion window closes; false with no arguments. Errors pass to the caller.
bool RunBatch(const CommandLine& commandLine, const BatchContext& context);

}  // namespace kobanto
