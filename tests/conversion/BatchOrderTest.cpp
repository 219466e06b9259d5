// The first failing argument in argument order wins, on both hosts and whatever failed first in
// time: a slow and a fast picture in either order, a broken picture among ten, two broken ones.
// Outputs of earlier arguments are complete, those of later ones untouched (bytes and time), and
// nothing is handed to the companion; one thread and several give the same.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "Unit2/Batch.h"
#include "Unit2/ShrinkJpeg.h"
#include "codec/JpegImage.h"
#include "platform/Errors.h"
#include "platform/Text.h"
#include "settings/SettingsTable.h"
#include "tests/support/Fakes.h"
#ifdef _WIN32
#include "platform/windows/DirSearch.h"
#else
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
};

const std::vector<char> kOldBytes = {'o', 'l', 'd'};

std::vector<char> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A noisy picture made and saved by the program's own JPEG picture.
void WritePicture(const std::string& path, int width, int height, std::uint32_t seed) {
  Bitmap picture(width, height, PixelFormat::kRgb24);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = picture.Row(y);
    for (int x = 0; x < width * 3; ++x) {
      std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^
                        static_cast<std::uint32_t>(y) * 19349663u ^ seed * 83492791u;
      h ^= h >> 13, h *= 0x5bd1e995u, h ^= h >> 15;
      row[x] = static_cast<std::uint8_t>(h);
    }
  }
  TJPEGImage image(DecodeDepth::k24);
  image.SetCompressionQuality(95);
  image.Assign(std::move(picture));
  image.SaveToFile(path);
}

struct OrderCase {
  const char* name;
  std::vector<Kind> kinds;
  int failing;  // the index of the argument whose error is reported; -1: none
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class BatchOrderTest : public testing::TestWithParam<std::tuple<OrderCase, unsigned>> {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::temp_directory_path() /
            ("kobanto-order-" + std::to_string(std::hash<std::string>{}(info->name())));
    fs::remove_all(root_);
    fs::create_directories(root_ / "in");
    fs::create_directories(root_ / "out");
  }
  void TearDown() override { fs::remove_all(root_); }

  std::string Path(const std::string& name) const {
    return (root_ / name).make_preferred().string();
  }
  std::string Folder() const {
    return root_.string() + std::string(1, fs::path::preferred_separator);
  }

  void WriteSettings() const {
    const std::string text = "[" + *SettingsTextOf(settings::kImageSection) + "]\r\n" +
                             *SettingsTextOf(settings::kSaveFolder.key) + "=" +
                             *SettingsTextFromHost(Path("out")) + "\r\n[" +
                             *SettingsTextOf(settings::kAttachMail.section) + "]\r\n" +
                             *SettingsTextOf(settings::kAttachMail.key) + "=1\r\n";
    Write(Folder() + "kobanto.ini", text);
  }

  fs::path root_;
};

TEST_P(BatchOrderTest, TheFirstFailingArgumentWinsAndLaterOutputsAreUntouched) {
  const auto& [c, threads] = GetParam();
  WriteSettings();
  std::vector<std::string> args, outputs;
  for (std::size_t i = 0; i < c.kinds.size(); ++i) {
    const std::string name = "p" + std::to_string(i) + ".jpg";
    const std::string path = Path("in/" + name);
    const auto seed = static_cast<std::uint32_t>(i + 1);
    switch (c.kinds[i]) {
      case Kind::kSmall:
        WritePicture(path, 40, 30, seed);
        break;
      case Kind::kLarge:
      case Kind::kOutputBlocked:
        WritePicture(path, 1600, 1200, seed);
        break;
      case Kind::kNotJpeg:
        Write(path, "\x89PNG\r\n\x1a\n not a jpeg");
        break;
      case Kind::kMissing:
        break;
    }
    args.push_back(path);
    outputs.push_back(Path("out/S_" + (c.kinds[i] == Kind::kMissing ? "" : name)));
  }
  // What each valid picture gives converted alone, before anything of the batch exists.
  const ShrinkContext alone{Folder(), DisplayFormat{32}};
  std::map<std::size_t, std::vector<char>> expected;
  for (std::size_t i = 0; i < c.kinds.size(); ++i) {
    if (c.kinds[i] != Kind::kSmall && c.kinds[i] != Kind::kLarge) continue;
    ShrinkJpeg(args[i], Path("alone.jpg"), alone);
    expected[i] = Bytes(Path("alone.jpg"));
  }
  // Old files wherever the failing argument and those after it would write, with their times as
  // the file system keeps them.
  std::map<std::size_t, fs::file_time_type> oldTimes;
  for (std::size_t i = 0; i < c.kinds.size(); ++i) {
    if (c.kinds[i] == Kind::kOutputBlocked) {
      fs::create_directories(outputs[i]);
    } else if (c.failing >= 0 && static_cast<int>(i) >= c.failing) {
      Write(outputs[i], std::string(kOldBytes.begin(), kOldBytes.end()));
      fs::last_write_time(outputs[i],
                          fs::file_time_type::clock::now() - std::chrono::hours(24 * 400));
      oldTimes[i] = fs::last_write_time(outputs[i]);
    }
  }

  test::RecordingLauncher launcher;
  const HostSearch search;
  std::string message;
  try {
    RunBatch(test::Arguments(args),
             BatchContext{Folder(), DisplayFormat{32}, launcher, HostRules(), search}, nullptr,
             BatchOptions{threads, BatchOptions::kDefaultMemoryBudget});
  } catch (const Exception& e) {
    message = e.Message();
  }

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
      default:
        wanted = "(not a failing kind)";
    }
  }
  EXPECT_EQ(message, wanted);
  EXPECT_EQ(launcher.launches.size(), c.failing < 0 ? 1u : 0u);
  for (std::size_t i = 0; i < c.kinds.size(); ++i) {
    SCOPED_TRACE("argument " + std::to_string(i));
    if (c.failing < 0 || static_cast<int>(i) < c.failing) {
      ASSERT_TRUE(expected.count(i));
      EXPECT_TRUE(Bytes(outputs[i]) == expected[i]);
    } else if (c.kinds[i] == Kind::kOutputBlocked) {
      EXPECT_TRUE(fs::is_directory(outputs[i]));
    } else {
      EXPECT_TRUE(Bytes(outputs[i]) == kOldBytes);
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
};

INSTANTIATE_TEST_SUITE_P(Cases, BatchOrderTest,
                         testing::Combine(testing::ValuesIn(kOrderCases), testing::Values(1u, 4u)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::to_string(std::get<1>(info.param)) + "threads";
                         });

}  // namespace
}  // namespace kobanto
