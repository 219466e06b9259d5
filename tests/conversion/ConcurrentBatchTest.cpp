// The batch with its pictures prepared on several threads: every effect is the one of converting
// the arguments one after another. Here the cases that need a POSIX host: a write that fails
// under a file-size limit (the output is left empty, later outputs untouched), arguments that
// name each other's outputs, and the memory budget. The error-order table of both hosts is in
// BatchOrderTest.cpp.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Unit2/Batch.h"
#include "Unit2/ShrinkJpeg.h"
#include "platform/Errors.h"
#include "platform/posix/Cp932.h"
#include "platform/posix/DirSearch.h"
#include "tests/support/Fakes.h"
#include "tests/support/JpegMaker.h"
#include "tests/support/TempDir.h"

namespace kobanto {
namespace {

namespace fs = std::filesystem;
using test::Exists;
using test::ReadBytes;

// What one argument of a case is.
enum class Kind {
  kSmall,     // a valid 40 x 30 picture
  kLarge,     // a valid 1600 x 1200 picture, slow to prepare
  kNotJpeg,   // fails at once while loading
  kTooLarge,  // a valid large picture whose output goes past the file-size limit
};

constexpr std::uint64_t kFileSizeLimit = 512 * 1024;
const std::vector<std::uint8_t> kOldBytes = {'o', 'l', 'd'};
constexpr time_t kOldTime = 1000000000;  // 2001-09-09

test::JpegRecipe Noisy(int width, int height, std::uint32_t seed) {
  test::JpegRecipe recipe;
  recipe.width = width;
  recipe.height = height;
  recipe.quality = 95;
  recipe.pixel = [seed](int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^
                      static_cast<std::uint32_t>(y) * 19349663u ^ seed * 83492791u;
    h ^= h >> 13, h *= 0x5bd1e995u, h ^= h >> 15;
    return Rgb{static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(h >> 8),
               static_cast<std::uint8_t>(x + y)};
  };
  return recipe;
}

class ConcurrentBatchTest : public test::TempDirTest {
 public:
  void SetUp() override {
    fs::create_directories(Path("in"));
    fs::create_directories(Path("out"));
  }

  // Settings: the save folder, the flag set, and the picture kept at full size when large is
  // asked for (enlarged, so that its output passes the file-size limit).
  void WriteSettings(const std::string& saveFolder, int percent = 30) {
    const std::string text = "[縮小後画像]\r\n保存先フォルダ=" + saveFolder +
                             "\r\n％指定値=" + std::to_string(percent) +
                             "\r\n[設定]\r\nメールに添付=1\r\n";
    test::WriteText(Path("kobanto.ini"), Utf8ToCp932(text).value());
  }

  std::string Make(const std::string& name, Kind kind, std::uint32_t seed) {
    const std::string path = Path("in/" + name);
    switch (kind) {
      case Kind::kSmall:
        test::WriteJpeg(path, Noisy(40, 30, seed));
        break;
      case Kind::kLarge:
      case Kind::kTooLarge:
        test::WriteJpeg(path, Noisy(1600, 1200, seed));
        break;
      case Kind::kNotJpeg:
        test::WriteText(path, "\x89PNG\r\n\x1a\n not a jpeg");
        break;
    }
    return path;
  }

  // An existing file at an output name, old in content and time.
  void OldFile(const std::string& path) {
    test::WriteBytes(path, kOldBytes);
    const timespec times[2] = {{kOldTime, 0}, {kOldTime, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }

  bool IsOldFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && st.st_mtim.tv_sec == kOldTime &&
           ReadBytes(path) == kOldBytes;
  }

  // Runs the batch in a child process under the file-size limit and returns the message it ended
  // with ("" when it went through) and whether the companion would have been started.
  std::pair<std::string, bool> RunInChild(const std::vector<std::string>& args, unsigned threads) {
    const std::string report = Path("report.txt");
    const pid_t child = ::fork();
    if (child == 0) {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{kFileSizeLimit, kFileSizeLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      test::RecordingLauncher launcher;
      const posix::PosixDirSearch search;
      std::string message;
      try {
        RunBatch(test::Arguments(args),
                 BatchContext{Folder(), DisplayFormat{32}, launcher, PosixPathRules(), search},
                 nullptr, BatchOptions{threads, BatchOptions::kDefaultMemoryBudget});
      } catch (const Exception& e) {
        message = e.Message();
      } catch (...) {
        message = "(unexpected exception)";
      }
      test::WriteText(report, message + (launcher.launches.empty() ? "" : "\n(launched)"));
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::string text = test::ReadText(report);
    const bool launched = text.ends_with("\n(launched)");
    if (launched) text.resize(text.size() - 11);
    return {text, launched};
  }
};

struct OrderCase {
  const char* name;
  std::vector<Kind> kinds;
  int failing;  // the index of the argument whose error is reported; -1: none
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class ErrorOrderTest : public ConcurrentBatchTest,
                       public testing::WithParamInterface<std::tuple<OrderCase, unsigned>> {};

TEST_P(ErrorOrderTest, TheFirstFailingArgumentWinsAndLaterOutputsAreUntouched) {
  const auto& [c, threads] = GetParam();
  WriteSettings(Path("out"));
  std::vector<std::string> args, outputs;
  for (std::size_t i = 0; i < c.kinds.size(); ++i) {
    const std::string name = "p" + std::to_string(i) + ".jpg";
    args.push_back(Make(name, c.kinds[i], static_cast<std::uint32_t>(i + 1)));
    outputs.push_back(Path("out/S_" + name));
  }
  // What each picture gives converted alone, before anything of the batch exists.
  std::map<std::size_t, std::vector<std::uint8_t>> expected;
  for (std::size_t i = 0; i < c.kinds.size(); ++i) {
    if (c.kinds[i] != Kind::kSmall && c.kinds[i] != Kind::kLarge) continue;
    ShrinkJpeg(args[i], Path("alone.jpg"), ShrinkContext{Folder(), DisplayFormat{32}});
    expected[i] = ReadBytes(Path("alone.jpg"));
  }
  // Old files wherever the failing argument and those after it would write.
  for (std::size_t i = 0; i < c.kinds.size(); ++i) {
    if (c.failing >= 0 && static_cast<int>(i) >= c.failing) OldFile(outputs[i]);
  }
  // The file-size limit is set per case: only a full-size large picture passes it.
  if (std::find(c.kinds.begin(), c.kinds.end(), Kind::kTooLarge) != c.kinds.end()) {
    WriteSettings(Path("out"), 250);
    expected.clear();
    for (std::size_t i = 0; i < c.kinds.size(); ++i) {
      if (c.kinds[i] != Kind::kSmall) continue;
      ShrinkJpeg(args[i], Path("alone.jpg"), ShrinkContext{Folder(), DisplayFormat{32}});
      expected[i] = ReadBytes(Path("alone.jpg"));
    }
  }

  const auto [message, launched] = RunInChild(args, threads);

  std::string wanted;
  if (c.failing >= 0) {
    const std::string& failing = args[static_cast<std::size_t>(c.failing)];
    switch (c.kinds[static_cast<std::size_t>(c.failing)]) {
      case Kind::kNotJpeg:
        wanted = "JPEG エラー #52";
        break;
      case Kind::kTooLarge:
        wanted = "ストリームへの書き込みエラー";
        break;
      default:
        wanted = "(not a failing kind: " + failing + ")";
    }
  }
  EXPECT_EQ(message, wanted);
  EXPECT_EQ(launched, c.failing < 0);
  for (std::size_t i = 0; i < c.kinds.size(); ++i) {
    SCOPED_TRACE("argument " + std::to_string(i));
    const int at = static_cast<int>(i);
    if (c.failing < 0 || at < c.failing) {
      ASSERT_TRUE(expected.count(i));
      EXPECT_TRUE(ReadBytes(outputs[i]) == expected[i]);
    } else if (at == c.failing && c.kinds[i] == Kind::kTooLarge) {
      EXPECT_EQ(fs::file_size(outputs[i]), 0u);
    } else {
      EXPECT_TRUE(IsOldFile(outputs[i]));
    }
  }
}

using K = Kind;
const OrderCase kOrderCases[] = {
    {"AllGoThroughUnderTheLimit", {K::kSmall, K::kSmall, K::kSmall}, -1},
    {"WriteFailureLeavesAnEmptyFile", {K::kSmall, K::kTooLarge, K::kSmall}, 1},
    {"WriteFailureBeforeAFastBrokenOne", {K::kSmall, K::kTooLarge, K::kNotJpeg, K::kSmall}, 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, ErrorOrderTest,
                         testing::Combine(testing::ValuesIn(kOrderCases), testing::Values(1u, 4u)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::to_string(std::get<1>(info.param)) + "threads";
                         });

// Arguments whose outputs share a name, or that name an output of the same batch: the files left
// are those of converting the arguments one after another.
struct SameNameCase {
  const char* name;
  // Makes the pictures under root (in, in2) and returns the arguments; out is root + "/out".
  std::function<std::vector<std::string>(ConcurrentBatchTest&, const std::string& root)> args;
};

void PrintTo(const SameNameCase& c, std::ostream* os) { *os << c.name; }

class SameNameTest : public ConcurrentBatchTest, public testing::WithParamInterface<SameNameCase> {
 protected:
  // Every file of root/out with its bytes, after running the case's batch with threads.
  std::map<std::string, std::vector<std::uint8_t>> RunCase(const std::string& root,
                                                           unsigned threads) {
    fs::create_directories(root + "/in");
    fs::create_directories(root + "/in2");
    fs::create_directories(root + "/out");
    WriteSettings(root + "/out");
    const auto args = GetParam().args(*this, root);
    test::RecordingLauncher launcher;
    const posix::PosixDirSearch search;
    RunBatch(test::Arguments(args),
             BatchContext{Folder(), DisplayFormat{32}, launcher, PosixPathRules(), search}, nullptr,
             BatchOptions{threads, BatchOptions::kDefaultMemoryBudget});
    std::map<std::string, std::vector<std::uint8_t>> files;
    for (const auto& entry : fs::directory_iterator(root + "/out")) {
      files[entry.path().filename().string()] = ReadBytes(entry.path().string());
    }
    return files;
  }
};

TEST_P(SameNameTest, TheFilesLeftAreThoseOfOneAfterAnother) {
  const auto alone = RunCase(Path("one"), 1);
  const auto together = RunCase(Path("four"), 4);
  EXPECT_FALSE(alone.empty());
  ASSERT_EQ(alone.size(), together.size());
  for (const auto& [name, bytes] : alone) {
    ASSERT_TRUE(together.count(name)) << name;
    EXPECT_TRUE(together.at(name) == bytes) << name;
  }
}

std::string Picture(const std::string& path, int width, int height, std::uint32_t seed) {
  test::WriteJpeg(path, Noisy(width, height, seed));
  return path;
}

const SameNameCase kSameNameCases[] = {
    {"TheSamePictureTwiceAroundOthers",
     [](ConcurrentBatchTest&, const std::string& root) {
       const std::string a = Picture(root + "/in/a.jpg", 900, 700, 1);
       return std::vector<std::string>{a, Picture(root + "/in/b.jpg", 40, 30, 2), a};
     }},
    {"TwoSourcesWithOneNameLargeFirst",
     [](ConcurrentBatchTest&, const std::string& root) {
       return std::vector<std::string>{Picture(root + "/in/a.jpg", 1200, 900, 3),
                                       Picture(root + "/in2/a.jpg", 40, 30, 4)};
     }},
    {"TwoSourcesWithOneNameSmallFirst",
     [](ConcurrentBatchTest&, const std::string& root) {
       return std::vector<std::string>{Picture(root + "/in/a.jpg", 40, 30, 5),
                                       Picture(root + "/in2/a.jpg", 1200, 900, 6)};
     }},
    // The second argument is the first one's output, which does not exist before the batch; the
    // fourth is the third one's output, whose old file would be read if it were looked at early.
    {"AnOutputOfTheBatchAsALaterArgument",
     [](ConcurrentBatchTest&, const std::string& root) {
       const std::string a = Picture(root + "/in/a.jpg", 1200, 900, 7);
       Picture(root + "/out/S_b.jpg", 30, 20, 8);
       return std::vector<std::string>{a, root + "/out/S_a.jpg",
                                       Picture(root + "/in/b.jpg", 1000, 800, 9),
                                       root + "/out/S_b.jpg"};
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, SameNameTest, testing::ValuesIn(kSameNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A budget smaller than one picture still converts every picture, one at a time.
TEST_F(ConcurrentBatchTest, APictureLargerThanTheBudgetIsConvertedAlone) {
  WriteSettings(Path("out"));
  std::vector<std::string> args;
  for (int i = 0; i < 4; ++i) {
    args.push_back(Make("p" + std::to_string(i) + ".jpg", Kind::kLarge, 20 + i));
  }
  test::RecordingLauncher launcher;
  const posix::PosixDirSearch search;
  EXPECT_TRUE(
      RunBatch(test::Arguments(args),
               BatchContext{Folder(), DisplayFormat{32}, launcher, PosixPathRules(), search},
               nullptr, BatchOptions{4, 1024}));
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(test::DecodeJpeg(ReadBytes(Path("out/S_p" + std::to_string(i) + ".jpg"))).width, 480);
  }
  EXPECT_EQ(launcher.launches.size(), 1u);
}

}  // namespace
}  // namespace kobanto
