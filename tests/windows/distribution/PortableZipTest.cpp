// Kobanto.exe run from the unpacked portable zip (check-zip.sh unpacks it first): a complete
// installation in its own folder, whose settings file is the Kobanto.ini beside the program.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "tests/windows/distribution/DistSupport.h"

namespace kobanto::test {
namespace {

class PortableZip : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = WindowsPath(KOBANTO_UNPACKED_DIR) + "\\Kobanto";
    ASSERT_TRUE(FileExists(folder_ + "\\Kobanto.exe")) << "unpack the zip first (check-zip.sh)";
    ::DeleteFileA(Settings().c_str());
    pictures_ = FreshTempFolder("pic");
  }
  void TearDown() override { ::DeleteFileA(Settings().c_str()); }

  std::string Settings() const { return folder_ + "\\Kobanto.ini"; }

  // Starts the unpacked Kobanto.exe with one picture, as a drop on its icon does.
  void Convert(const std::string& picture) {
    Started kobanto = CreateStart("\"" + folder_ + "\\Kobanto.exe\" \"" + picture + "\"", folder_);
    ASSERT_EQ(kobanto.Wait(), 0u) << "Kobanto did not end by itself (an error message?)";
  }

  std::string folder_;
  std::string pictures_;
};

TEST_F(PortableZip, ConvertsWithTheSettingsFileBesideTheProgram) {
  const std::string saved = FreshTempFolder("out");
  WriteWholeFile(Settings(), Ansi("[縮小後画像]\r\n％指定=1\r\n％指定値=50\r\n保存先フォルダ=") +
                                 saved + "\r\n");
  WriteTestJpeg(pictures_ + "\\p.jpg", 40, 20);
  Convert(pictures_ + "\\p.jpg");
  EXPECT_EQ(JpegSize(saved + "\\S_p.jpg"), std::make_pair(20, 10));
}

TEST_F(PortableZip, WithoutSettingsFileConvertsWithDefaultsAndWritesNone) {
  // The conversion's defaults: 30 % into the temporary folder.
  const std::string name = "zip" + std::to_string(::GetCurrentProcessId()) + ".jpg";
  WriteTestJpeg(pictures_ + "\\" + name, 40, 20);
  char temp[MAX_PATH];
  std::string output(temp, ::GetTempPathA(MAX_PATH, temp));
  output += "S_" + name;
  ::DeleteFileA(output.c_str());
  Convert(pictures_ + "\\" + name);
  EXPECT_EQ(JpegSize(output), std::make_pair(12, 6));
  EXPECT_FALSE(FileExists(Settings())) << "a conversion never writes the settings file";
  ::DeleteFileA(output.c_str());
}

// Started without files, the program writes its settings file beside itself when there is none,
// and the settings window then waits for the user, who closes it.
TEST_F(PortableZip, StartedWithoutFilesCreatesItsSettingsFileBesideItself) {
  if (!::GetEnvironmentVariableA("DISPLAY", nullptr, 0)) {
    GTEST_SKIP() << "needs a display: run the suite through scripts/windows/with-xvfb";
  }
  Started kobanto = CreateStart("\"" + folder_ + "\\Kobanto.exe\"", folder_);
  const DWORD start = ::GetTickCount();
  while (!FileExists(Settings()) && !kobanto.Wait(100)) {
    ASSERT_LT(::GetTickCount() - start, 60000u) << "no settings file was written";
  }
  CloseWindowsOf(kobanto.Id());
  EXPECT_EQ(kobanto.Wait(), 0u);
  const std::optional<std::string> settings = ReadWholeFile(Settings());
  ASSERT_TRUE(settings);
  EXPECT_NE(settings->find(Ansi("[縮小後画像]")), std::string::npos);
  EXPECT_NE(settings->find(Ansi("保存先フォルダ=")), std::string::npos);
}

}  // namespace
}  // namespace kobanto::test
