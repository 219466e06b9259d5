// The first failing argument in argument order wins, on both hosts and whatever failed first in
// time: a slow and a fast picture in either order, a broken picture among ten, two broken ones,
// and on a POSIX host a write that fails under a file-size limit (its output is left empty).
// Outputs of earlier arguments are complete, those of later ones untouched (bytes and time), and
// nothing is handed to the companion; one thread and several give the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Unit2/Batch.h"
#include "Unit2/ShrinkJpeg.h"
#include "platform/Errors.h"
#include "platform/Text.h"
#include "settings/SettingsTable.h"
#include "tests/support/Fakes.h"
#include "tests/support/JpegMaker.h"
#include "tests/support/TempDir.h"
#ifdef _WIN32
#include "platform/windows/DirSearch.h"
#else
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/posix/DirSearch.h"
#endif

namespace kobanto {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
using HostSearch = windows::Win32DirSearch;
const PathRules& HostRules() { return WindowsPathRules(); }
#else
using HostSearch = posix::PosixDirSearch;
const PathRules& HostRules() { return PosixPathRules(); }
#endif

enum class Kind {
  kSmall,          // a valid 40 x 30 picture
  kLarge,          // a valid 1600 x 1200 picture, slow to prepare
  kNotJpeg,        // fails at once while loading
  kMissing,        // cannot be opened
  kOutputBlocked,  // a valid large picture whose output name is taken by a folder
  kLookAlike,      // a valid large picture named by an argument the host could not hold exactly
  kTooLarge,       // a valid large picture whose output goes past the file-size limit (POSIX)
};

const std::vector<std::uint8_t> kOldBytes = {'o', 'l', 'd'};

// The file-size limit of the cases run under one, which only a large picture kept at full size
// (enlarged to 250 %) passes.
constexpr std::uint64_t kFileSizeLimit = 512 * 1024;
constexpr int kEnlargedPercent = 250;

struct OrderCase {
  const char* name;
  std::vector<Kind> kinds;
  int failing;                      // the index of the argument whose error is reported; -1: none
  bool underFileSizeLimit = false;  // the batch runs in a child process under kFileSizeLimit
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

// What a batch ended with: the message of its error ("" when it went through), the text the
// report shows for it when that differs, and how many companions it would have started.
struct Outcome {
  std::string message;
  std::size_t launches = 0;
  std::optional<std::string> shown;
};

class BatchOrderTest : public test::TempDirTest,
                       public testing::WithParamInterface<std::tuple<OrderCase, unsigned>> {
 protected:
  void SetUp() override {
    fs::create_directories(Path("in"));
    fs::create_directories(Path("out"));
  }

  // A path in the test's folder, with the host's separators.
  std::string Path(const std::string& name) const {
    return (fs::path(dir_.Path()) / name).make_preferred().string();
  }
  std::string Folder() const { return dir_.Path() + std::string(1, fs::path::preferred_separator); }

  // Settings: the save folder, the mail flag set and, when given, the size in percent.
  void WriteSettings(int percent = 0) const {
    std::string text = "[" + *SettingsTextOf(settings::kImageSection) + "]\r\n" +
                       *SettingsTextOf(settings::kSaveFolder.key) + "=" +
                       *SettingsTextFromHost(Path("out")) + "\r\n";
    if (percent != 0) {
      text += *SettingsTextOf(settings::kPercentValue.key) + "=" + std::to_string(percent) + "\r\n";
    }
    text += "[" + *SettingsTextOf(settings::kAttachMail.section) + "]\r\n" +
            *SettingsTextOf(settings::kAttachMail.key) + "=1\r\n";
    test::WriteText(Folder() + "kobanto.ini", text);
  }

  Outcome RunBatchHere(const CommandLine& commandLine, unsigned threads) const {
    test::RecordingLauncher launcher;
    const HostSearch search;
    Outcome outcome;
    try {
      RunBatch(commandLine,
               BatchContext{Folder(), DisplayFormat{32}, launcher, HostRules(), search}, nullptr,
               BatchOptions{threads, BatchOptions::kDefaultMemoryBudget});
    } catch (const Exception& e) {
      outcome.message = e.Message();
      outcome.shown = e.Shown();
    }
    outcome.launches = launcher.launches.size();
    return outcome;
  }

#ifndef _WIN32
  // The batch in a child process under the file-size limit, with SIGXFSZ ignored as the program
  // ignores it.
  Outcome RunBatchUnderLimit(const CommandLine& commandLine, unsigned threads) const {
    const std::string report = Path("report.txt");
    const pid_t child = ::fork();
    if (child == 0) {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{kFileSizeLimit, kFileSizeLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      Outcome outcome;
      try {
        outcome = RunBatchHere(commandLine, threads);
      } catch (...) {
        outcome.message = "(unexpected exception)";
      }
      test::WriteText(report, std::to_string(outcome.launches) + "\n" + outcome.message);
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string text = test::ReadText(report);
    const auto newline = text.find('\n');
    if (newline == std::string::npos) return {"(no report)", 0, std::nullopt};
    return {text.substr(newline + 1), std::stoul(text.substr(0, newline)), std::nullopt};
  }
#endif
};

TEST_P(BatchOrderTest, TheFirstFailingArgumentWinsAndLaterOutputsAreUntouched) {
  const auto& [c, threads] = GetParam();
  const bool enlarged = std::find(c.kinds.begin(), c.kinds.end(), Kind::kTooLarge) != c.kinds.end();
  WriteSettings(enlarged ? kEnlargedPercent : 0);
  std::vector<std::string> args, outputs;
  for (std::size_t i = 0; i < c.kinds.size(); ++i) {
    const std::string name = "p" + std::to_string(i) + ".jpg";
    const std::string path = Path("in/" + name);
    const auto seed = static_cast<std::uint32_t>(i + 1);
    switch (c.kinds[i]) {
      case Kind::kSmall:
        test::WriteJpeg(path, test::NoisyRecipe(40, 30, seed));
        break;
      case Kind::kLarge:
      case Kind::kOutputBlocked:
      case Kind::kTooLarge:
      case Kind::kLookAlike:
        test::WriteJpeg(path, test::NoisyRecipe(1600, 1200, seed));
        break;
      case Kind::kNotJpeg:
        test::WriteText(path, "\x89PNG\r\n\x1a\n not a jpeg");
        break;
      case Kind::kMissing:
        break;
    }
    args.push_back(path);
    outputs.push_back(Path("out/S_" + (c.kinds[i] == Kind::kMissing ? "" : name)));
  }
  // What each valid picture gives converted alone, before anything of the batch exists.
  const ShrinkContext alone{Folder(), DisplayFormat{32}};
  std::map<std::size_t, std::vector<std::uint8_t>> expected;
  for (std::size_t i = 0; i < c.kinds.size(); ++i) {
    if (c.kinds[i] != Kind::kSmall && c.kinds[i] != Kind::kLarge) continue;
    ShrinkJpeg(args[i], Path("alone.jpg"), alone);
    expected[i] = test::ReadBytes(Path("alone.jpg"));
  }
  // Old files wherever the failing argument and those after it would write, with their times as
  // the file system keeps them.
  std::map<std::size_t, fs::file_time_type> oldTimes;
  for (std::size_t i = 0; i < c.kinds.size(); ++i) {
    if (c.kinds[i] == Kind::kOutputBlocked) {
      fs::create_directories(outputs[i]);
    } else if (c.failing >= 0 && static_cast<int>(i) >= c.failing) {
      test::WriteBytes(outputs[i], kOldBytes);
      fs::last_write_time(outputs[i],
                          fs::file_time_type::clock::now() - std::chrono::hours(24 * 400));
      oldTimes[i] = fs::last_write_time(outputs[i]);
    }
  }

  // A look-alike argument is one the host marked: its spelling names an existing picture, which
  // must never be converted in its place.
  CommandLine commandLine = test::Arguments(args);
  for (std::size_t i = 0; i < c.kinds.size(); ++i) {
    if (c.kinds[i] == Kind::kLookAlike) commandLine.MarkUnholdable(static_cast<int>(i) + 1, "café");
  }
#ifdef _WIN32
  const Outcome outcome = RunBatchHere(commandLine, threads);
#else
  const Outcome outcome = c.underFileSizeLimit ? RunBatchUnderLimit(commandLine, threads)
                                               : RunBatchHere(commandLine, threads);
#endif

  std::string wanted;
  if (c.failing >= 0) {
    const auto failing = static_cast<std::size_t>(c.failing);
    switch (c.kinds[failing]) {
      case Kind::kNotJpeg:
        wanted = HostText("JPEG エラー #52");
        break;
      case Kind::kMissing:
        wanted = HostText("ファイル  は開けません");
        break;
      case Kind::kOutputBlocked:
        wanted = HostText("ファイル ") + outputs[failing] + HostText(" を作成できません");
        break;
      case Kind::kTooLarge:
        wanted = HostText("ストリームへの書き込みエラー");
        break;
      case Kind::kLookAlike:
        // Named as the host spells the argument; the report shows the true name.
        wanted = HostText("ファイル ") + args[failing] + HostText(" は開けません");
        EXPECT_EQ(outcome.shown, std::optional<std::string>("ファイル café は開けません"));
        break;
      default:
        wanted = "(not a failing kind)";
    }
  }
  EXPECT_EQ(outcome.message, wanted);
  EXPECT_EQ(outcome.launches, c.failing < 0 ? 1u : 0u);
  for (std::size_t i = 0; i < c.kinds.size(); ++i) {
    SCOPED_TRACE("argument " + std::to_string(i));
    const int at = static_cast<int>(i);
    if (c.failing < 0 || at < c.failing) {
      ASSERT_TRUE(expected.count(i));
      EXPECT_TRUE(test::ReadBytes(outputs[i]) == expected[i]);
    } else if (c.kinds[i] == Kind::kOutputBlocked) {
      EXPECT_TRUE(fs::is_directory(outputs[i]));
    } else if (at == c.failing && c.kinds[i] == Kind::kTooLarge) {
      EXPECT_EQ(fs::file_size(outputs[i]), 0u);
    } else {
      EXPECT_TRUE(test::ReadBytes(outputs[i]) == kOldBytes);
      EXPECT_TRUE(fs::last_write_time(outputs[i]) == oldTimes[i]);
    }
  }
}

using K = Kind;
const OrderCase kOrderCases[] = {
    {"AllGoThrough", {K::kLarge, K::kSmall, K::kLarge, K::kSmall}, -1},
    {"LargeValidBeforeSmallBroken", {K::kLarge, K::kNotJpeg}, 1},
    {"SmallBrokenBeforeLargeValid", {K::kNotJpeg, K::kLarge}, 0},
    {"BrokenInTheMiddleOfTen",
     {K::kSmall, K::kLarge, K::kSmall, K::kSmall, K::kNotJpeg, K::kSmall, K::kLarge, K::kSmall,
      K::kSmall, K::kSmall},
     4},
    {"TwoBrokenTheFirstWins", {K::kSmall, K::kMissing, K::kSmall, K::kNotJpeg}, 1},
    // The large picture's output fails only at its turn, long after the broken one failed.
    {"SlowOutputFailureBeforeFastBroken", {K::kSmall, K::kOutputBlocked, K::kNotJpeg}, 1},
    // The picture the argument's host spelling names is never converted in its place.
    {"LookAlikeBetweenPictures", {K::kLarge, K::kLookAlike, K::kSmall}, 1},
    {"LookAlikeFirst", {K::kLookAlike, K::kSmall}, 0},
#ifndef _WIN32
    {"AllGoThroughUnderTheLimit", {K::kSmall, K::kSmall, K::kSmall}, -1, true},
    {"WriteFailureLeavesAnEmptyFile", {K::kSmall, K::kTooLarge, K::kSmall}, 1, true},
    {"WriteFailureBeforeAFastBrokenOne",
     {K::kSmall, K::kTooLarge, K::kNotJpeg, K::kSmall},
     1,
     true},
#endif
};

INSTANTIATE_TEST_SUITE_P(Cases, BatchOrderTest,
                         testing::Combine(testing::ValuesIn(kOrderCases), testing::Values(1u, 4u)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::to_string(std::get<1>(info.param)) + "threads";
                         });

}  // namespace
}  // namespace kobanto
