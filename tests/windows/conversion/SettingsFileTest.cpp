// The settings file read through the real GetPrivateProfileStringA: a code page 932 file with the
// odd forms a hand-edited file has, each reader's default, and the same values as the Linux
// build's reader finds in the same text (the outputs are compared byte for byte). Conversion
// mode never writes the file (every run checks the executable folder).

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/Errors.h"
#include "tests/windows/conversion/WineProgram.h"

namespace kobanto::test {
namespace {

namespace fs = std::filesystem;

struct FormCase {
  const char* name;
  const char* imageLines;  // the shrunk-image section without the save folder
};

void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

const FormCase kForms[] = {
    {"BlanksAroundNamesAndValues", "  圧縮率  =  90  \r\n ％指定値\t= 45\r\n"},
    {"QuotedNumbers", "圧縮率=\"80\"\r\n％指定値='40'\r\n"},
    {"HexadecimalQuality", "圧縮率=0x4B\r\n"},
    {"HexadecimalForms", "圧縮率=$3C\r\n％指定値=X28\r\n"},
    {"FixedSizeDefaults", "％指定=0\r\n"},
    {"PercentSignIsTheDefault", "圧縮率=75%\r\n％指定値=7 5\r\n"},
    {"LeadingZeros", "圧縮率=030\r\n％指定値=+050\r\n"},
    {"FlagTextsAreTheDefault", "％指定=True\r\n幅=100\r\n"},
    {"FlagTwoIsTrue", "％指定=2\r\n％指定値=20\r\n"},
    {"BothModesSetSizesByPercent", "％指定=1\r\nPixel指定=1\r\n％指定値=60\r\n"},
    {"BothModesClearUsesTheFixedSize", "％指定=0\r\nPixel指定=0\r\n幅=100\r\n高さ=50\r\n"},
    {"AFixedSizeBeyondTheWindowsRange", "％指定=0\r\n幅=2000\r\n高さ=20\r\n"},
    {"LaterDuplicateKeyIsIgnored", "圧縮率=20\r\n圧縮率=95\r\n"},
    {"EmptyValuesAreTheDefault", "圧縮率=\r\n％指定値=\r\n"},
    {"UnknownKeysAndComments", ";comment\r\nunknown=1\r\n圧縮率=65\r\n"},
};

class WineSettingsFileTest : public WineProgramTest,
                             public testing::WithParamInterface<FormCase> {};

TEST_P(WineSettingsFileTest, ReadsTheValuesTheLinuxBuildReads) {
  const FormCase& c = GetParam();
  Picture("in/photo.jpg", 321, 213);
  // The save folder in double quotes and a key in the section's middle: the reader strips them.
  WriteSettings("[縮小後画像]\r\n" + std::string(c.imageLines) + "保存先フォルダ=\"" + Path("out") +
                "\"\r\n");
  WriteWindowsSettings("[縮小後画像]\r\n" + std::string(c.imageLines) + "保存先フォルダ=\"" +
                       WinPath("wout") + "\"\r\n");
  const ProcessResult linux = Run({Path("in/photo.jpg")});
  ASSERT_EQ(linux.status, 0) << linux.err;
  const WineRun windows = RunWindows({WinPath("in/photo.jpg")});
  EXPECT_EQ(windows.boxes, std::vector<std::string>{}) << windows.out;
  ASSERT_TRUE(Exists(Path("wout/S_photo.jpg")));
  EXPECT_TRUE(ReadBytes(Path("wout/S_photo.jpg")) == ReadBytes(Path("out/S_photo.jpg")));
}

INSTANTIATE_TEST_SUITE_P(Forms, WineSettingsFileTest, testing::ValuesIn(kForms),
                         [](const auto& info) { return std::string(info.param.name); });

class WineSettingsFileDefaultsTest : public WineProgramTest {};

TEST_F(WineSettingsFileDefaultsTest, AnUpperCaseFileNameIsTheSettingsFile) {
  Picture("in/photo.jpg");
  WriteWindowsSettings(SettingsText(WinPath("wout"), false), "KOBANTO.INI");
  const WineRun run = RunWindows({WinPath("in/photo.jpg")});
  EXPECT_EQ(run.boxes, std::vector<std::string>{}) << run.out;
  EXPECT_TRUE(Exists(Path("wout/S_photo.jpg")));
}

// Without a settings file: the temporary folder GetTempPathA names, 30 %, quality 55, no mail,
// and no settings file left behind.
TEST_F(WineSettingsFileDefaultsTest, WithoutAFileEveryReaderTakesItsDefault) {
  FakeWindowsCompanion();
  const std::string name = "photo-" + fs::path(Path("")).parent_path().filename().string();
  Picture("in/" + name + ".jpg", 200, 100);
  const ProcessResult temp = RunProbe({"temppath"});
  ASSERT_EQ(temp.status, 0) << temp.err;
  const std::string unixTemp = temp.out.substr(0, temp.out.find('\n'));
  ASSERT_FALSE(unixTemp.empty());

  const WineRun run = RunWindows({WinPath("in/" + name + ".jpg")});
  EXPECT_EQ(run.boxes, std::vector<std::string>{}) << run.out;
  const std::string output = unixTemp + "/S_" + name + ".jpg";
  ASSERT_TRUE(Exists(output)) << output;
  const auto bytes = ReadBytes(output);
  fs::remove(output);
  EXPECT_EQ(DecodeJpeg(bytes).width, 60);
  EXPECT_EQ(DecodeJpeg(bytes).height, 30);
  ASSERT_EQ(Run({Path("in/" + name + ".jpg")}).status, 0);  // the Linux build's defaults
  EXPECT_TRUE(bytes == ReadBytes(Path("tmp/S_" + name + ".jpg")));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_FALSE(Exists(Path("mail/done")));
}

// A save folder of 3000 bytes reads as its first 2047: the output name built from it is reported
// when it cannot be created, in a box that breaks the long name into lines.
TEST_F(WineSettingsFileDefaultsTest, ALongSaveFolderIsCutAt2047Bytes) {
  Picture("in/a.jpg");
  const std::string folder = WinPath("wout") + "\\" + std::string(3000, 'x');
  WriteWindowsSettings(SettingsText(folder, false));
  const WineRun run = RunWindows({WinPath("in/a.jpg")});
  std::string message(msg::kFileCreate);
  message.replace(message.find("%s"), 2, folder.substr(0, 2047) + "\\S_a.jpg");
  EXPECT_EQ(run.boxes, std::vector<std::string>{Boxed(message)});
  EXPECT_GT(run.boxLines, 20) << run.out;
}

}  // namespace
}  // namespace kobanto::test
