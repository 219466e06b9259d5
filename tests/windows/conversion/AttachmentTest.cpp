// The hand-off on Windows: ShellExecuteA starts SendTo.exe from the executable folder with the
// attachment string built from Windows paths, one entry per argument in argument order.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/windows/conversion/WineProgram.h"

namespace kobanto::test {
namespace {

// Every test here runs the program with the fake companion in place of SendTo.exe.
class WineAttachmentTest : public WineProgramTest {
 protected:
  void SetUp() override {
    WineProgramTest::SetUp();
    FakeWindowsCompanion();
  }
};

// Eight arguments give eight comma-separated entries, in argument order. A converted picture gives
// its output path. An existing file that is not converted gives its own path. A missing one gives
// an empty entry. Entries holding a comma or a blank are quoted.
TEST_F(WineAttachmentTest, ListsConvertedAndUnconvertedArgumentsInOrder) {
  WriteWindowsSettings(SettingsText(WinPath("wout"), true));
  ASSERT_EQ(::mkdir(Path("in/写真 フォルダ").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(Path("in/表").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(Path("in/ソフト").c_str(), 0755), 0);
  Picture("in/a.jpg");
  Picture("in/写真 フォルダ/b c.JPG");
  Picture("in/表/d.jpg");
  WriteText(Path("in/notes, draft.txt"), "notes");
  Watch(Path("in/notes, draft.txt"));
  WriteText(Path("in/ソフト/memo.doc"), "memo");
  Watch(Path("in/ソフト/memo.doc"));

  const WineRun run = RunWindows({
      WinPath("in/a.jpg"),
      WinPath("in/notes, draft.txt"),
      WinPath("in/missing.txt"),
      WinPath("in/a.jpg"),
      WinPath("in/写真 フォルダ/b c.JPG"),
      WinPath("in/表/d.jpg"),
      WinPath("in/ソフト/memo.doc"),
      WinPath("in/picture.jpeg"),
  });
  EXPECT_EQ(run.boxes, std::vector<std::string>{}) << run.out;
  const std::string out = WinPath("wout");
  // The last entry, for the missing picture.jpeg, is empty, so the string ends with the comma
  // after memo.doc.
  EXPECT_EQ(WindowsReceived(), out + "\\S_a.jpg," +                                 // converted
                                   "\"" + WinPath("in/notes, draft.txt") + "\"," +  // quoted
                                   "," +                                  // missing: empty
                                   out + "\\S_a.jpg," +                   // duplicate
                                   "\"" + out + "\\S_b c.JPG\"," +        // blank: quoted
                                   out + "\\S_d.jpg," +                   // 表 folder
                                   WinPath("in/ソフト/memo.doc") + ",");  // missing .jpeg: empty
  // The repeated a.jpg writes only one output, and neither unconverted file is copied to the save
  // folder.
  EXPECT_EQ(NamesIn(Path("wout")), (std::set<std::string>{"S_a.jpg", "S_b c.JPG", "S_d.jpg"}));
}

TEST_F(WineAttachmentTest, AnOnlyArgumentThatIsMissingGivesTwoQuotes) {
  WriteWindowsSettings(SettingsText(WinPath("wout"), true));
  const WineRun run = RunWindows({WinPath("in/missing.txt")});
  EXPECT_EQ(run.boxes, std::vector<std::string>{}) << run.out;
  // When the only entry is empty, the string is two quotes rather than nothing.
  EXPECT_EQ(WindowsReceived(), "\"\"");
}

TEST_F(WineAttachmentTest, NothingIsStartedWhenTheFlagIsNotSet) {
  WriteWindowsSettings(SettingsText(WinPath("wout"), false));
  Picture("in/a.jpg");
  const WineRun run = RunWindows({WinPath("in/a.jpg")});
  EXPECT_EQ(run.boxes, std::vector<std::string>{}) << run.out;
  EXPECT_TRUE(Exists(Path("wout/S_a.jpg")));
  // ShellExecuteA would have started the companion before the program ended.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  // The fake companion writes mail/done when it runs, so its absence shows the companion was never
  // started.
  EXPECT_FALSE(Exists(Path("mail/done")));
}

}  // namespace
}  // namespace kobanto::test
