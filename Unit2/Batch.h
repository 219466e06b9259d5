#pragma once

#include <cstdint>
#include <string>

#include "Unit2/BatchProgress.h"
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

// How a batch of several pictures shares the work. Pictures are prepared ahead of their turn on up
// to `threads` threads (0: one per core), at most twice as many ahead as there are threads, and
// with their estimated working memory (ShrinkWorkingBytes) within `memoryBudget` bytes between
// them; each output file is then written in argument order.
struct BatchOptions {
  static constexpr std::uint64_t kDefaultMemoryBudget = std::uint64_t{256} << 20;

  unsigned threads = 0;
  std::uint64_t memoryBudget = kDefaultMemoryBudget;
};

// The conversion batch over the command-line arguments. Returns true when it went through to its
// end, so that the completion window closes; false with no arguments. Errors pass to the caller.
//
// Every effect is the one converting the arguments one after another would have, in the same
// order: each output file is created and written only once every earlier argument is finished,
// the first failing argument's error is the one that passes (work done ahead for later arguments
// is discarded and their outputs are never touched), and the mail hand-off follows the last
// argument. progress, when given, hears how far the batch has got.
bool RunBatch(const CommandLine& commandLine, const BatchContext& context,
              BatchProgress* progress = nullptr, const BatchOptions& options = {});

}  // namespace kobanto
