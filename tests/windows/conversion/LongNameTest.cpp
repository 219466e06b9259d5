// Long names through FindFirstFileA on Wine's case-insensitive view of the test folder: an
// argument in any letter case or in its 8.3 form names its output and its attachment entry with
// every component as stored, and double-byte folder names whose second byte is "\" (表, ソ) stay
// one component, in the arguments, the save folder and the executable folder alike.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include "tests/windows/conversion/WineProgram.h"

namespace kobanto::test {
namespace {

class WineLongNameTest : public WineProgramTest {
 protected:
  void SetUp() override {
    WineProgramTest::SetUp();
    FakeWindowsCompanion();
  }

  static std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
  }
};

TEST_F(WineLongNameTest, ALowerCasedArgumentTakesTheStoredSpelling) {
  WriteWindowsSettings(SettingsText(WinPath("wout"), true));
  ASSERT_EQ(::mkdir(Path("in/Photos").c_str(), 0755), 0);
  Picture("in/Photos/DSC0001.JPG");
  WriteText(Path("in/Photos/ReadMe.TXT"), "read me");
  Watch(Path("in/Photos/ReadMe.TXT"));

  // The whole path in lower case, the temporary folder's own name included.
  const WineRun run =
      RunWindows({Lower(WinPath("in/Photos/DSC0001.JPG")), Lower(WinPath("in/Photos/ReadMe.TXT"))});
  EXPECT_EQ(run.boxes, std::vector<std::string>{}) << run.out;
  EXPECT_EQ(NamesIn(Path("wout")), std::set<std::string>{"S_DSC0001.JPG"});
  EXPECT_EQ(WindowsReceived(),
            WinPath("wout") + "\\S_DSC0001.JPG," + WinPath("in/Photos/ReadMe.TXT"));
}

TEST_F(WineLongNameTest, AnEightDotThreeAliasBecomesTheLongName) {
  WriteWindowsSettings(SettingsText(WinPath("wout"), true));
  ASSERT_EQ(::mkdir(Path("in/My Documents").c_str(), 0755), 0);
  Picture("in/My Documents/photo 1.jpg");
  const ProcessResult alias = RunProbe({"shortpath", WinPath("in/My Documents/photo 1.jpg")});
  ASSERT_EQ(alias.status, 0) << alias.err;
  const std::string shortPath = alias.out.substr(0, alias.out.find('\n'));
  ASSERT_EQ(shortPath.find(' '), std::string::npos) << shortPath;
  ASSERT_EQ(shortPath.substr(shortPath.size() - 4), ".JPG") << shortPath;

  const WineRun run = RunWindows({shortPath});
  EXPECT_EQ(run.boxes, std::vector<std::string>{}) << run.out;
  EXPECT_EQ(NamesIn(Path("wout")), std::set<std::string>{"S_photo 1.jpg"});
  EXPECT_EQ(WindowsReceived(), "\"" + WinPath("wout") + "\\S_photo 1.jpg\"");
}

TEST_F(WineLongNameTest, TrailByteFoldersStayWholeEverywhere) {
  // 表 is 95 5C and ソ is 83 5C in code page 932: the second byte is the byte of "\".
  UseExecutableFolder("ソフト表");
  FakeWindowsCompanion();
  for (const char* folder : {"in/表", "in/表/ソース", "wout/保存表"}) {
    ASSERT_EQ(::mkdir(Path(folder).c_str(), 0755), 0);
  }
  WriteWindowsSettings(SettingsText(WinPath("wout/保存表"), true, "％指定値=50\r\n"));
  Picture("in/表/ソース/画像表.jpg", 64, 48);

  const WineRun run = RunWindows({Lower(WinPath("in/表/ソース/画像表.JPG"))});
  EXPECT_EQ(run.boxes, std::vector<std::string>{}) << run.out;
  // The settings file and SendTo.exe were found in the executable folder ソフト表.
  EXPECT_EQ(DecodeJpeg(ReadBytes(Path("wout/保存表/S_画像表.jpg"))).width, 32);
  EXPECT_EQ(WindowsReceived(), WinPath("wout/保存表") + "\\S_画像表.jpg");
}

TEST_F(WineLongNameTest, ADeviceStyleRootIsUpperCasedAndKept) {
  // Wine gives no network shares; \\.\z: has the form of one (server ".", share "z:"): the root
  // is upper-cased and the long-name search runs below it as below \\server\share.
  WriteWindowsSettings(SettingsText(WinPath("wout"), true));
  ASSERT_EQ(::mkdir(Path("in/Docs").c_str(), 0755), 0);
  Picture("in/a.jpg");
  WriteText(Path("in/Docs/Notes.txt"), "notes");
  Watch(Path("in/Docs/Notes.txt"));
  const auto device = [&](const std::string& name) {
    return "\\\\.\\z:" + WinPath(name).substr(2);
  };
  const WineRun run = RunWindows({device("in/a.jpg"), Lower(device("in/Docs/Notes.txt"))});
  EXPECT_EQ(run.boxes, std::vector<std::string>{}) << run.out;
  EXPECT_EQ(WindowsReceived(),
            WinPath("wout") + "\\S_a.jpg," + "\\\\.\\Z:" + WinPath("in/Docs/Notes.txt").substr(2));
  EXPECT_TRUE(Exists(Path("wout/S_a.jpg")));
}

}  // namespace
}  // namespace kobanto::test
