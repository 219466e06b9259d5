// The batch with its pictures prepared on several threads: every effect is the one of converting
// the arguments one after another. Here arguments that name each other's outputs, and the memory
// budget; the error-order table, with the write that fails under a file-size limit, is in
// BatchOrderTest.cpp.
#include <gtest/gtest.h>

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
using test::ReadBytes;

// What one argument of a case is.
enum class Kind {
  kSmall,  // a valid 40 x 30 picture
  kLarge,  // a valid 1600 x 1200 picture, slow to prepare
};

class ConcurrentBatchTest : public test::TempDirTest {
 public:
  void SetUp() override {
    fs::create_directories(Path("in"));
    fs::create_directories(Path("out"));
  }

  // Settings: the save folder, the flag set, and the size in percent.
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
        test::WriteJpeg(path, test::NoisyRecipe(40, 30, seed));
        break;
      case Kind::kLarge:
        test::WriteJpeg(path, test::NoisyRecipe(1600, 1200, seed));
        break;
    }
    return path;
  }
};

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
  test::WriteJpeg(path, test::NoisyRecipe(width, height, seed));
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
