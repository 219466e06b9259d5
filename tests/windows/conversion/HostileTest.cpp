// Hostile sources under Wine: damaged streams give the Linux build's output or its error, never a
// crash or a hang; a picture whose bitmaps a 32-bit process cannot have is out of resources in the
// 32-bit build and converts as on Linux in the 64-bit one; a source another program holds open
// for writing cannot be opened. Sources stay unchanged (every run checks them).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "platform/Errors.h"
#include "tests/windows/conversion/WineProgram.h"

namespace kobanto::test {
namespace {

namespace fs = std::filesystem;

// Whether the Kobanto.exe under test is the 64-bit build: the suite runs it in a 64-bit prefix.
bool Testing64BitBuild() {
  const char* arch = std::getenv("KOBANTO_WINEARCH");
  return arch && std::string_view(arch) == "win64";
}

class WineHostileTest : public WineProgramTest {
 protected:
  void SetUp() override {
    WineProgramTest::SetUp();
    WriteSettings(SettingsText(Path("out"), false));
    WriteWindowsSettings(SettingsText(WinPath("wout"), false));
  }

  // Runs both builds on one source and expects the same outcome: the same output file, or the
  // same error message.
  void ExpectSameOutcome(const std::vector<std::uint8_t>& source, const std::string& what) {
    SCOPED_TRACE(what);
    for (const char* folder : {"out", "wout"}) {
      fs::remove_all(Path(folder));
      fs::create_directory(Path(folder));
    }
    WriteBytes(Path("in/x.jpg"), source);
    Watch(Path("in/x.jpg"));
    const ProcessResult linux = Run({Path("in/x.jpg")});
    const WineRun windows = RunWindows({WinPath("in/x.jpg")});
    if (linux.status == 0) {
      EXPECT_EQ(windows.boxes, std::vector<std::string>{}) << windows.out;
      EXPECT_TRUE(ReadBytes(Path("wout/S_x.jpg")) == ReadBytes(Path("out/S_x.jpg")))
          << "the outputs differ";
    } else {
      ASSERT_EQ(windows.boxes.size(), 1u) << "Linux: " << linux.err << windows.out;
      EXPECT_EQ(windows.boxes[0] + "\n", linux.err);
      EXPECT_EQ(windows.window, kCompletionWindow);
    }
  }

  // A 16 x 16 stream whose frame header claims another size.
  static std::vector<std::uint8_t> ClaimedSize(int width, int height) {
    std::vector<std::uint8_t> jpeg = MakeJpeg(JpegRecipe{});
    const JpegSegment sof = FindSegment(jpeg, 0xC0);
    jpeg[sof.offset + 5] = static_cast<std::uint8_t>(height >> 8);
    jpeg[sof.offset + 6] = static_cast<std::uint8_t>(height & 0xFF);
    jpeg[sof.offset + 7] = static_cast<std::uint8_t>(width >> 8);
    jpeg[sof.offset + 8] = static_cast<std::uint8_t>(width & 0xFF);
    return jpeg;
  }
};

TEST_F(WineHostileTest, APictureCutAtEveryFewBytesEndsAsOnLinux) {
  JpegRecipe recipe;
  recipe.width = 48;
  recipe.height = 32;
  const std::vector<std::uint8_t> whole = MakeJpeg(recipe);
  for (std::size_t size = 0; size < whole.size(); size += 53) {
    ExpectSameOutcome({whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)},
                      "cut to " + std::to_string(size) + " bytes");
  }
}

TEST_F(WineHostileTest, FlippedEntropyBytesDecodeAsOnLinux) {
  JpegRecipe recipe;
  recipe.width = 64;
  recipe.height = 48;
  const std::vector<std::uint8_t> whole = MakeJpeg(recipe);
  const std::size_t scan = FindSegment(whole, 0xDA).offset + 14;  // after the scan header
  for (std::size_t at = scan; at + 2 < whole.size(); at += (whole.size() - scan) / 6) {
    std::vector<std::uint8_t> damaged = whole;
    damaged[at] ^= 0xFF;
    damaged[at + 1] ^= 0x5A;
    ExpectSameOutcome(damaged, "flipped at " + std::to_string(at));
  }
}

TEST_F(WineHostileTest, A65500By65500HeaderIsOutOfResourcesAsOnLinux) {
  ExpectSameOutcome(ClaimedSize(65500, 65500), "65500 x 65500");
}

// 25000 x 25000 pixels are 1.9 GB as a bitmap: under the 2 GiB bound that the Linux build sets
// up front, but more than a 32-bit process can have in one piece. A shrunk copy is drawn from the
// picture in bands, so the whole picture is never held and the copy is made; a copy as large as
// the picture itself is a bitmap Windows refuses a 32-bit process.
TEST_F(WineHostileTest, ABitmapA32BitProcessCannotHaveIsOutOfResources) {
  if (Testing64BitBuild()) GTEST_SKIP() << "a 64-bit process can have this bitmap";
  WriteWindowsSettings(SettingsText(WinPath("wout"), false, "％指定値=100\r\n"));
  WriteBytes(Path("in/big.jpg"), ClaimedSize(25000, 25000));
  Watch(Path("in/big.jpg"));
  const WineRun run = RunWindows({WinPath("in/big.jpg")});
  EXPECT_EQ(run.boxes, std::vector<std::string>{Boxed(msg::kOutOfResources)}) << run.out;
  EXPECT_EQ(NamesIn(Path("wout")), std::set<std::string>{});
}

// The 64-bit build has the address space for it: the full-size copy is made, and its bytes are
// the Linux build's.
TEST_F(WineHostileTest, ThatBitmapConvertsAsOnLinuxIn64Bits) {
  if (!Testing64BitBuild()) GTEST_SKIP() << "the 32-bit build cannot have this bitmap";
  WriteSettings(SettingsText(Path("out"), false, "％指定値=100\r\n"));
  WriteWindowsSettings(SettingsText(WinPath("wout"), false, "％指定値=100\r\n"));
  ExpectSameOutcome(ClaimedSize(25000, 25000), "25000 x 25000 at 100 %");
  EXPECT_EQ(NamesIn(Path("wout")), std::set<std::string>{"S_x.jpg"});
  EXPECT_GT(ReadBytes(Path("wout/S_x.jpg")).size(), 0u);
}

TEST_F(WineHostileTest, APictureTooLargeToHoldWholeIsShrunkInBands) {
  for (const char* imageLines : {"", "％指定=0\r\n"}) {
    SCOPED_TRACE(imageLines);
    WriteWindowsSettings(SettingsText(WinPath("wout"), false, imageLines));
    WriteBytes(Path("in/big.jpg"), ClaimedSize(25000, 25000));
    Watch(Path("in/big.jpg"));
    const WineRun run = RunWindows({WinPath("in/big.jpg")});
    EXPECT_EQ(run.boxes, std::vector<std::string>{}) << run.out;
    EXPECT_EQ(NamesIn(Path("wout")), std::set<std::string>{"S_big.jpg"});
    EXPECT_GT(ReadBytes(Path("wout/S_big.jpg")).size(), 0u);
  }
}

TEST_F(WineHostileTest, ASourceHeldOpenForWritingCannotBeOpened) {
  Picture("in/a.jpg");
  WineOptions options;
  options.hold = WinPath("in/a.jpg");
  const WineRun run = RunWindows({WinPath("in/a.jpg")}, options);
  std::string message(msg::kFileOpen);
  message.replace(message.find("%s"), 2, WinPath("in/a.jpg"));
  EXPECT_EQ(run.boxes, std::vector<std::string>{Boxed(message)}) << run.out;
  EXPECT_EQ(NamesIn(Path("wout")), std::set<std::string>{});
}

}  // namespace
}  // namespace kobanto::test
