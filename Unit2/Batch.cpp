#include "Unit2/Batch.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <future>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "Unit2/LongName.h"
#include "Unit2/MailHandoff.h"
#include "Unit2/ShrinkJpeg.h"
#include "Unit2/ShrinkPool.h"
#include "platform/Errors.h"
#include "platform/Text.h"
#include "settings/IniFile.h"
#include "settings/SettingsTable.h"

namespace kobanto {
namespace {

std::string ReadSaveFolder(const settings::TIniFile& ini) {
  auto folder = ini.ReadStringExact(settings::kSaveFolder.section, settings::kSaveFolder.key,
                                    settings::ConversionDefaultSaveFolder());
  if (!folder) throw EIniFileException(HostText(msg::kSaveFolderUnreadable));
  return *folder;
}

bool IsPicture(const std::string& argument, const PathRules& rules) {
  const std::string extension = ExtractFileExt(argument, rules);
  return extension == ".JPG" || extension == ".jpg";
}

// Whether an argument may name a file this batch writes: every output's name starts with "S_",
// and a file system may match names in any case. Such an argument is looked at only once every
// argument before it is finished, so that it sees the outputs they wrote.
bool MayNameAnOutput(const std::string& argument, const PathRules& rules) {
  const std::string name = ExtractFileName(argument, rules);
  return name.size() >= 2 && (name[0] == 'S' || name[0] == 's') && name[1] == '_';
}

// What the batch runs with, and what it has gathered so far.
struct BatchRun {
  const CommandLine& commandLine;
  const BatchContext& context;
  const std::string saveFolder;
  const ShrinkContext shrink;
  BatchProgress* progress;
  const int count;
  std::vector<std::string> attachments;

  std::string Argument(int i) const { return commandLine.ParamStr(i); }
  std::string LongName(const std::string& argument) const {
    return LongFileName(context.search.StartingPath(argument), context.rules, context.search);
  }
  std::string OutputFor(const std::string& longName) const {
    std::string output = saveFolder;
    output += context.rules.Separator();
    output += "S_" + ExtractFileName(longName, context.rules);
    return output;
  }
  void Reached(int done, const std::string& path) const {
    if (progress) progress->Reached(done, count, ExtractFileName(path, context.rules));
  }
};

// An argument that host text cannot hold exactly is refused as a file that cannot be opened, named
// as the user gave it: its host spelling may name another file, which must never be read,
// converted or attached in its place.
void RefuseUnholdable(const BatchRun& run, int i) {
  if (auto trueName = run.commandLine.UnholdableName(i)) {
    throw EFOpenError(MessageText(msg::kFileOpen, run.Argument(i)),
                      ShownText(msg::kFileOpen, *trueName));
  }
}

// Converts the arguments one after another: the batch of one picture, or of one core.
void ConvertInTurn(BatchRun& run) {
  for (int i = 1; i <= run.count; ++i) {
    const std::string argument = run.Argument(i);
    run.Reached(i - 1, argument);
    RefuseUnholdable(run, i);
    const std::string longName = run.LongName(argument);
    if (!IsPicture(argument, run.context.rules)) {
      run.attachments.push_back(longName);
      continue;
    }
    const std::string output = run.OutputFor(longName);
    run.attachments.push_back(output);
    ShrinkJpeg(longName, output, run.shrink);
  }
}

// One argument taken ahead of its turn: its long name, and for a picture its output and the
// shrink under way. An error in taking it is kept for its turn.
struct Ahead {
  std::string argument;
  bool picture = false;
  std::string longName;
  std::string output;
  std::future<PreparedShrink> shrink;
  std::exception_ptr error;
};

Ahead TakeAhead(const BatchRun& run, ShrinkPool& pool, int i) {
  Ahead ahead;
  ahead.argument = run.Argument(i);
  ahead.picture = IsPicture(ahead.argument, run.context.rules);
  try {
    RefuseUnholdable(run, i);
    ahead.longName = run.LongName(ahead.argument);
    if (ahead.picture) {
      ahead.output = run.OutputFor(ahead.longName);
      ahead.shrink = pool.Submit(ahead.longName);
    }
  } catch (...) {
    ahead.error = std::current_exception();
  }
  return ahead;
}

// The argument's turn: its entry in the list and, for a picture, its output file.
void Finish(BatchRun& run, Ahead& ahead) {
  if (ahead.error) std::rethrow_exception(ahead.error);
  if (!ahead.picture) {
    run.attachments.push_back(ahead.longName);
    return;
  }
  run.attachments.push_back(ahead.output);
  ahead.shrink.get().Commit(ahead.output);
}

// Converts the arguments with pictures prepared ahead on the pool's threads, and finishes each in
// argument order. An argument that may name an output waits until all before it are finished.
void ConvertAhead(BatchRun& run, ShrinkPool& pool, int window) {
  std::deque<Ahead> ahead;
  int next = 1;
  int picturesAhead = 0;
  for (int i = 1; i <= run.count; ++i) {
    while (next <= run.count &&
           (ahead.empty() ||
            (picturesAhead < window && !MayNameAnOutput(run.Argument(next), run.context.rules)))) {
      ahead.push_back(TakeAhead(run, pool, next++));
      if (ahead.back().picture) ++picturesAhead;
    }
    Ahead current = std::move(ahead.front());
    ahead.pop_front();
    if (current.picture) --picturesAhead;
    run.Reached(i - 1, current.argument);
    Finish(run, current);
  }
}

int PictureCount(const BatchRun& run) {
  int pictures = 0;
  for (int i = 1; i <= run.count; ++i) pictures += IsPicture(run.Argument(i), run.context.rules);
  return pictures;
}

unsigned ThreadCount(const BatchOptions& options, int pictures) {
  unsigned threads = options.threads ? options.threads : std::thread::hardware_concurrency();
  return std::min(std::max(threads, 1u), static_cast<unsigned>(std::max(pictures, 1)));
}

}  // namespace

bool RunBatch(const CommandLine& commandLine, const BatchContext& context, BatchProgress* progress,
              const BatchOptions& options) {
  const int count = commandLine.ParamCount();
  if (count == 0) return false;

  const settings::TIniFile ini(settings::SettingsPath(context.exeFolder, settings::kReadName));
  // The save folder is used exactly as read: not trimmed, not tested, no separator added or
  // removed.
  BatchRun run{commandLine,
               context,
               ReadSaveFolder(ini),
               ShrinkContext{context.exeFolder, context.display},
               progress,
               count,
               {}};

  const unsigned threads = ThreadCount(options, PictureCount(run));
  std::optional<ShrinkPool> pool;
  if (threads > 1) {
    try {
      pool.emplace(threads, run.shrink, options.memoryBudget);
    } catch (const std::system_error&) {
      // No thread to be had: the batch converts its pictures itself.
    }
  }
  if (pool) {
    ConvertAhead(run, *pool, static_cast<int>(threads) * 2);
    pool.reset();
  } else {
    ConvertInTurn(run);
  }
  run.Reached(count, "");

  if (ini.Read(settings::kAttachMail, settings::Reader::kConversion)) {
    MailHandoff(run.attachments, context.exeFolder, context.launcher);
  }
  return true;
}

}  // namespace kobanto
