#include <gtest/gtest.h>

#include "platform/Errors.h"
#include "tests/settings/Helpers.h"
#include "tests/settings/SettingsFileFixture.h"

// The full write and the readers on the settings table: the new file, a file Windows wrote by hand,
// and save folders that must read back as themselves. Host-neutral: the Windows build runs these
// on the system's own private-profile functions.
namespace kobanto::settings::file_format {
namespace {

using test::FolderNames;
using test::ReadText;
using test::Sjis;
using test::WriteText;

TEST_F(SettingsFileTest, NewFileHoldsExactlyTheInitialValues) {
  FullWrite(Folder(), InitialValues());
  EXPECT_EQ(FolderNames(dir_.Path()), std::set<std::string>{"kobanto.ini"});
  EXPECT_EQ(ReadText(Ini()), Joined(kNewFileLines.size()));
}

TEST_F(SettingsFileTest, FileWrittenByWindowsReadsAndSurvivesAFullWrite) {
  WriteText(Ini(), Sjis(kWindowsFile));
  TIniFile ini(Path("Kobanto.ini"));
  EXPECT_FALSE(ini.ReadBool(kImageSection, kPercentModeKey, true));
  EXPECT_TRUE(ini.ReadBool(kImageSection, kPixelModeKey, false));
  EXPECT_EQ(ini.ReadInteger(kImageSection, kPercentValueKey, 30), 45);
  EXPECT_EQ(ini.ReadInteger(kImageSection, kWidthKey, 480), 640);
  EXPECT_EQ(ini.ReadInteger(kImageSection, kHeightKey, 360), 360);
  EXPECT_EQ(ini.ReadInteger(kImageSection, kQualityKey, 55), 75);
  EXPECT_EQ(ini.ReadStringExact(kImageSection, kSaveFolderKey, ""), HostText(" D:\\表\\写真 "));
  EXPECT_TRUE(ini.ReadBool(kOptionsSection, kAttachMailKey, false));
  EXPECT_EQ(ini.ReadString("その他", "何か", ""), HostText("値"));

  FullWrite(Folder(), {true, false, 50, 800, 600, 80, HostText(" D:\\表\\写真 "), false});
  EXPECT_TRUE(ini.ReadBool(kImageSection, kPercentModeKey, false));
  EXPECT_FALSE(ini.ReadBool(kImageSection, kPixelModeKey, true));
  EXPECT_EQ(ini.ReadInteger(kImageSection, kPercentValueKey, 30), 50);
  EXPECT_EQ(ini.ReadInteger(kImageSection, kWidthKey, 480), 800);
  EXPECT_EQ(ini.ReadInteger(kImageSection, kHeightKey, 360), 600);
  EXPECT_EQ(ini.ReadInteger(kImageSection, kQualityKey, 55), 80);
  EXPECT_EQ(ini.ReadStringExact(kImageSection, kSaveFolderKey, ""), HostText(" D:\\表\\写真 "));
  EXPECT_FALSE(ini.ReadBool(kOptionsSection, kAttachMailKey, true));
  EXPECT_EQ(ini.ReadString("縮小後画像", "古いキー", ""), HostText("残す"));
  EXPECT_EQ(ini.ReadString("その他", "何か", ""), HostText("値"));
}

// The stored form of a folder gives it back unchanged: quotes protect blanks and quotes at its
// ends; "表" ends in the byte of "\". The folders are host text, as the window gives them.
TEST_F(SettingsFileTest, SaveFolderReadsBackUnchanged) {
  for (std::string_view text :
       {"/tmp/a ", " /tmp/a", "'x'", "\"x\"", "a\"", "", "D:\\表\\", "/home/user/写真", "～"}) {
    const std::string folder = HostText(text);
    ASSERT_TRUE(CanStoreSaveFolder(folder)) << folder;
    auto values = InitialValues();
    values.saveFolder = folder;
    FullWrite(Folder(), values);
    EXPECT_EQ(StoredFolder(), folder);
  }
}

}  // namespace
}  // namespace kobanto::settings::file_format
