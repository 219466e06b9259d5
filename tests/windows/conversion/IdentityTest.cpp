// Kobanto.exe writes, byte for byte, the file the Linux build writes for the same source and
// settings: both builds run here on the same picture, each with its own settings file holding
// the same values.

#include <gtest/gtest.h>

#include "tests/windows/conversion/WineProgram.h"

namespace kobanto::test {
namespace {

// One row of the table. The size and the three flags go into the JpegRecipe that builds the
// source, and imageLines goes into both settings files.
struct IdentityCase {
  const char* name;
  int width, height;
  const char* imageLines;  // settings of the shrunk-image section
  bool grayscale = false, progressive = false, storeAsRgb = false;
  std::size_t cutTo = 0;  // when not 0: the source keeps only its first cutTo bytes
};

// Failure messages name the case instead of dumping its fields.
void PrintTo(const IdentityCase& c, std::ostream* os) { *os << c.name; }

// The settings lines end in "\r\n" and include values at the edges: quality 300 and -1, percent 0,
// a zero height, enlarging, and changed proportions.
const IdentityCase kCases[] = {
    {"Defaults", 640, 480, ""},
    {"PercentOddSize", 333, 251, "％指定値=33\r\n"},
    {"PercentHundredQualityHundred", 97, 61, "％指定値=100\r\n圧縮率=100\r\n"},
    {"FixedQualityZero", 640, 480, "％指定=0\r\n圧縮率=0\r\n"},
    {"FixedEnlarging", 64, 48, "％指定=0\r\n幅=1600\r\n高さ=1200\r\n"},
    {"FixedChangesProportions", 300, 300, "％指定=0\r\n幅=30\r\n高さ=200\r\n"},
    {"QualityByteOf300", 200, 150, "圧縮率=300\r\n"},
    {"QualityNegative", 200, 150, "圧縮率=-1\r\n"},
    {"PercentZeroGivesAnEmptyFile", 64, 48, "％指定値=0\r\n"},
    {"PercentRoundingToZeroWidth", 3, 40, "％指定値=30\r\n"},
    {"FixedZeroHeight", 64, 48, "％指定=0\r\n高さ=0\r\n"},
    {"Greyscale", 120, 90, "", true},
    {"Progressive", 160, 120, "％指定値=50\r\n", false, true},
    {"StoredAsRgb", 80, 60, "％指定値=75\r\n", false, false, true},
    {"CutShort", 200, 150, "％指定値=60\r\n", false, false, false, 1500},
};

class WineIdentityTest : public WineProgramTest,
                         public testing::WithParamInterface<IdentityCase> {};

TEST_P(WineIdentityTest, OutputIsByteIdenticalToTheLinuxBuild) {
  const IdentityCase& c = GetParam();
  JpegRecipe recipe;
  recipe.width = c.width;
  recipe.height = c.height;
  recipe.grayscale = c.grayscale;
  recipe.progressive = c.progressive;
  recipe.storeAsRgb = c.storeAsRgb;
  std::vector<std::uint8_t> jpeg = MakeJpeg(recipe);
  // The assertion makes sure the cut really shortens the stream; a cutTo at or past the end would
  // test an uncut source under this case's name.
  if (c.cutTo) {
    ASSERT_LT(c.cutTo, jpeg.size());
    jpeg.resize(c.cutTo);
  }
  WriteBytes(Path("in/photo.jpg"), jpeg);
  Watch(Path("in/photo.jpg"));

  // Both files hold the same image settings. Only the save folder differs (out/ for Linux, wout/
  // for Windows), so the two outputs never overwrite each other.
  WriteSettings(SettingsText(Path("out"), false, c.imageLines));
  WriteWindowsSettings(SettingsText(WinPath("wout"), false, c.imageLines));
  const ProcessResult linux = Run({Path("in/photo.jpg")});
  // Without a successful Linux run there is no reference output to compare with.
  ASSERT_EQ(linux.status, 0) << linux.err;
  const WineRun windows = RunWindows({WinPath("in/photo.jpg")});
  EXPECT_EQ(windows.boxes, std::vector<std::string>{}) << windows.out;

  ASSERT_TRUE(Exists(Path("wout/S_photo.jpg")));
  const auto expected = ReadBytes(Path("out/S_photo.jpg"));
  const auto actual = ReadBytes(Path("wout/S_photo.jpg"));
  // The sizes are compared first so that a mismatch shows both lengths, not just a failed
  // equality.
  EXPECT_EQ(actual.size(), expected.size());
  EXPECT_TRUE(actual == expected) << "Kobanto.exe wrote another file than the Linux build";
}

// Each instance is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(Table, WineIdentityTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kobanto::test
