#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include "platform/Errors.h"
#include "tests/settings/Helpers.h"
#include "tests/settings/SettingsFileFixture.h"
#include "tests/support/Unprivileged.h"

// The full write on this host's own settings-file code: a folder that UTF-8 host text cannot
// store as code page 932, the bytes of a hand-written file it keeps, an unwritable folder or file,
// a size limit.
namespace kobanto::settings::file_format {
namespace {

using test::FolderNames;
using test::ReadText;
using test::Sjis;
using test::WriteText;

// A folder that would not read back as itself is refused before anything is written.
TEST_F(SettingsFileTest, UnstorableSaveFolderIsRefused) {
  const std::vector<std::string> kFolders = {"C:\\〜",
                                             "C:\\¥",
                                             "C:\\−",
                                             "/home/müller",
                                             "a\nb",
                                             "a\rb",
                                             "\xFF",
                                             std::string(2048, 'a'),
                                             std::string(2046, 'a') + "表"};
  for (const std::string& folder : kFolders) {
    EXPECT_FALSE(CanStoreSaveFolder(folder)) << folder;
    for (bool fileExists : {false, true}) {
      if (fileExists) WriteText(Ini(), "x");
      auto values = InitialValues();
      values.saveFolder = folder;
      try {
        FullWrite(Folder(), values);
        ADD_FAILURE() << "no error for " << folder;
      } catch (const EIniFileException& e) {
        EXPECT_EQ(e.Message(), "保存先フォルダ " + folder + " は設定ファイルに保存できません");
      }
      EXPECT_EQ(FolderNames(dir_.Path()),
                fileExists ? std::set<std::string>{"kobanto.ini"} : std::set<std::string>{});
      if (fileExists) {
        EXPECT_EQ(ReadText(Ini()), "x");
      }
      ::unlink(Ini().c_str());
    }
  }
  EXPECT_TRUE(CanStoreSaveFolder(std::string(2047, 'a')));
}

const char kWindowsFileAfterFullWrite[] =
    "; Kobanto の設定\r\n"
    "[縮小後画像]\r\n"
    "％指定=1\r\n"
    "Pixel指定=0\r\n"
    "％指定値=50\r\n"
    "幅=800\r\n"
    "圧縮率=80\r\n"
    "保存先フォルダ=\" D:\\表\\写真 \"\r\n"
    "古いキー=残す\r\n"
    "高さ=600\r\n"
    "\r\n"
    "[その他]\r\n"
    "何か = 値\r\n"
    "odd line without equals\r\n"
    "[設定]\r\n"
    "メールに添付=0\r\n";

// The full write changes the eight keys' lines and adds the missing one after the last key of its
// section; every other byte of the file stays as it was (the Windows functions themselves may
// rewrite the lines they do not change).
TEST_F(SettingsFileTest, AFullWriteKeepsEveryOtherByteOfAHandWrittenFile) {
  WriteText(Ini(), Sjis(kWindowsFile));
  FullWrite(Folder(), {true, false, 50, 800, 600, 80, " D:\\表\\写真 ", false});
  EXPECT_EQ(ReadText(Ini()), Sjis(kWindowsFileAfterFullWrite));
}

// The executable folder takes no file, or the file is read-only: the first key fails, so nothing
// is written.
TEST_F(SettingsFileTest, UnwritableFolderOrFileStopsAtTheFirstKey) {
  ASSERT_EQ(::chmod(dir_.Path().c_str(), 0555), 0);
  EXPECT_EQ(test::ExpectIniError([&] { FullWrite(Folder(), InitialValues()); }, WriteError()), 0);
  EXPECT_TRUE(FolderNames(dir_.Path()).empty());

  ASSERT_EQ(::chmod(dir_.Path().c_str(), 0777), 0);
  WriteText(Ini(), "; mine\r\n");
  ASSERT_EQ(::chmod(Ini().c_str(), 0444), 0);
  EXPECT_EQ(test::ExpectIniError([&] { FullWrite(Folder(), InitialValues()); }, WriteError()), 0);
  EXPECT_EQ(ReadText(Ini()), "; mine\r\n");
  EXPECT_EQ(FolderNames(dir_.Path()), std::set<std::string>{"kobanto.ini"});
}

// A key that cannot be written stops the full write there: earlier keys stay written, later ones
// are not. The file grows with each key; a size limit lets the first three fit.
TEST_F(SettingsFileTest, FailingKeyStopsTheFullWrite) {
  const std::size_t fits = Joined(4).size();  // the header and three keys
  ASSERT_EQ(::chmod(dir_.Path().c_str(), 0777), 0);
  int rc = test::ExpectIniError(
      [&] {
        ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit {
          fits, fits
        };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        FullWrite(Folder(), InitialValues());
      },
      WriteError());
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(ReadText(Ini()), Joined(4));
  EXPECT_EQ(FolderNames(dir_.Path()), std::set<std::string>{"kobanto.ini"});
}

// With only the folder read-only, the existing file is rewritten in place.
TEST_F(SettingsFileTest, ReadOnlyFolderWithWritableFileIsRewrittenInPlace) {
  WriteText(Ini(), "; mine\r\n");
  ASSERT_EQ(::chmod(Ini().c_str(), 0666), 0);
  ASSERT_EQ(::chmod(dir_.Path().c_str(), 0555), 0);
  int rc = test::RunUnprivileged([&] {
    FullWrite(Folder(), InitialValues());
    return 0;
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(ReadText(Ini()), "; mine\r\n" + Joined(kNewFileLines.size()));
  EXPECT_EQ(FolderNames(dir_.Path()), std::set<std::string>{"kobanto.ini"});
}

}  // namespace
}  // namespace kobanto::settings::file_format
