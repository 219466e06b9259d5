// The installer run silently in the test prefix, as a user's own installation: the programs of the
// system's bitness (64-bit in a 64-bit prefix, 32-bit in a 32-bit one) where they belong, the Send
// To shortcut starting the installed Kobanto.exe, which converts with the settings file beside it,
// and the uninstaller taking away exactly what was installed. The cases run in order in one process
// (one ctest test): each builds on the one before.

#include <gtest/gtest.h>

#include <windows.h>

#include <shlobj.h>

#include <string>
#include <vector>

#include "tests/windows/distribution/DistSupport.h"

namespace kobanto::test {
namespace {

const char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Kobanto";

std::string InstallFolder() { return ShellFolder(CSIDL_LOCAL_APPDATA) + "\\Programs\\Kobanto"; }
std::string SendToShortcut() { return ShellFolder(CSIDL_SENDTO) + "\\Kobanto.lnk"; }
std::string StartMenuShortcut() { return ShellFolder(CSIDL_PROGRAMS) + "\\Kobanto.lnk"; }
std::string DesktopShortcut() { return ShellFolder(CSIDL_DESKTOPDIRECTORY) + "\\Kobanto.lnk"; }
std::string Readme() { return Ansi("はじめにお読みください.txt"); }

// Whether this Windows is 64-bit: this test program is 64-bit, or a 32-bit one under WoW64.
bool Windows64() {
  if (sizeof(void*) == 8) return true;
  BOOL wow64 = FALSE;
  return ::IsWow64Process(::GetCurrentProcess(), &wow64) && wow64;
}

// The companion of the other bitness, which SendTo.exe starts for a mail program of that bitness.
std::string OtherCompanion() { return Windows64() ? "SendTo32.exe" : "SendTo64.exe"; }

// What the installer puts in the program folder.
std::vector<std::string> InstalledFiles() {
  return {"Kobanto.exe", "SendTo.exe", OtherCompanion(), Readme(), "Uninstall.exe"};
}

// SCS_32BIT_BINARY or SCS_64BIT_BINARY for a Windows program; ~0 when it is none.
DWORD BinaryType(const std::string& program) {
  DWORD type = 0;
  return ::GetBinaryTypeA(program.c_str(), &type) ? type : ~DWORD{0};
}

std::optional<std::string> UninstallValue(const char* name) {
  char value[1024] = {};
  DWORD size = sizeof value;
  if (::RegGetValueA(HKEY_CURRENT_USER, kUninstallKey, name, RRF_RT_REG_SZ, nullptr, value,
                     &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return std::string(value);
}

bool UninstallKeyExists() {
  HKEY key = nullptr;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, kUninstallKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return false;
  }
  ::RegCloseKey(key);
  return true;
}

bool SamePath(const std::string& a, const std::string& b) {
  return ::lstrcmpiA(a.c_str(), b.c_str()) == 0;
}

// Runs the installer silently with extra options and waits for it.
void Install(const std::string& options) {
  Started setup = CreateStart("\"" + WindowsPath(KOBANTO_DIST_SETUP) + "\" /S" + options);
  ASSERT_EQ(setup.Wait(), 0u) << "the installer failed or did not end";
}

// Runs the uninstaller registered for the user, silently, as Windows's settings would, and waits
// until it has done its work: it copies itself to the temporary folder and works from there, so
// its first process ends at once.
void Uninstall() {
  const std::optional<std::string> command = UninstallValue("UninstallString");
  ASSERT_TRUE(command) << "no uninstaller registered";
  Started uninstaller = CreateStart(*command + " /S");
  ASSERT_TRUE(uninstaller.Wait());
  const DWORD start = ::GetTickCount();
  while (UninstallKeyExists() || FileExists(InstallFolder() + "\\Uninstall.exe")) {
    ASSERT_LT(::GetTickCount() - start, 120000u) << "the uninstaller did not finish";
    ::Sleep(200);
  }
}

// A test run cut short may have left an installation behind; the user's own files of an earlier
// run go too.
void RemoveLeftovers() {
  if (UninstallKeyExists()) Uninstall();
  for (const std::string& name : {std::string("Kobanto.ini"), std::string("S_keep.jpg")}) {
    ::DeleteFileA((InstallFolder() + "\\" + name).c_str());
  }
  ::DeleteFileA(DesktopShortcut().c_str());
  ::RemoveDirectoryA(InstallFolder().c_str());
}

class Installer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RemoveLeftovers();
    RegisterRecordingMailClient();
  }
};

TEST_F(Installer, InstallsForTheUserWithoutAskingAnything) {
  Install("");
  for (const std::string& name : InstalledFiles()) {
    EXPECT_TRUE(FileExists(InstallFolder() + "\\" + name)) << name;
  }
  EXPECT_FALSE(FileExists(InstallFolder() + "\\Kobanto.ini"));
  // The programs of the system's bitness, the other companion of the other one; all carry our
  // icon and the project's version.
  const DWORD own = Windows64() ? SCS_64BIT_BINARY : SCS_32BIT_BINARY;
  const DWORD other = Windows64() ? SCS_32BIT_BINARY : SCS_64BIT_BINARY;
  for (const std::string& name : {std::string("Kobanto.exe"), std::string("SendTo.exe")}) {
    EXPECT_EQ(BinaryType(InstallFolder() + "\\" + name), own) << name;
  }
  EXPECT_EQ(BinaryType(InstallFolder() + "\\" + OtherCompanion()), other) << OtherCompanion();
  for (const std::string& name :
       {std::string("Kobanto.exe"), std::string("SendTo.exe"), OtherCompanion()}) {
    const std::string program = InstallFolder() + "\\" + name;
    EXPECT_EQ(ProgramVersion(program), KOBANTO_VERSION) << name;
    EXPECT_GE(IconCount(program), 1u) << name;
  }
  // The readme as a Japanese Windows's Notepad reads it: code page 932, CRLF.
  const std::optional<std::string> readme = ReadWholeFile(InstallFolder() + "\\" + Readme());
  ASSERT_TRUE(readme);
  EXPECT_NE(readme->find(Ansi("「送る」")), std::string::npos);
  EXPECT_NE(readme->find("\r\n"), std::string::npos);
  EXPECT_EQ(readme->find("\n\n"), std::string::npos);

  const std::string program = InstallFolder() + "\\Kobanto.exe";
  for (const std::string& lnk : {SendToShortcut(), StartMenuShortcut()}) {
    const std::optional<ShortcutTarget> target = ReadShortcut(lnk);
    ASSERT_TRUE(target) << lnk;
    EXPECT_TRUE(SamePath(target->path, program)) << lnk << " -> " << target->path;
  }
  EXPECT_FALSE(FileExists(DesktopShortcut())) << "the desktop shortcut is made only on request";

  EXPECT_EQ(UninstallValue("DisplayName"), "Kobanto");
  EXPECT_EQ(UninstallValue("DisplayVersion"), KOBANTO_VERSION);
  EXPECT_EQ(UninstallValue("UninstallString"), "\"" + InstallFolder() + "\\Uninstall.exe\"");
  EXPECT_EQ(UninstallValue("InstallLocation"), InstallFolder());
}

TEST_F(Installer, SendToShortcutConvertsEveryPictureAndMailsThemWithTheSettingsBeside) {
  const std::optional<ShortcutTarget> target = ReadShortcut(SendToShortcut());
  ASSERT_TRUE(target);
  const std::string pictures = FreshTempFolder("pic");
  const std::string saved = FreshTempFolder("out");
  WriteTestJpeg(pictures + "\\a.jpg", 40, 20);
  WriteTestJpeg(pictures + "\\b c.JPG", 60, 30);
  // Half the size, into the folder of our choice, then to the mail program: only the settings
  // file can say so.
  WriteWholeFile(InstallFolder() + "\\Kobanto.ini",
                 Ansi("[縮小後画像]\r\n％指定=1\r\n％指定値=50\r\n保存先フォルダ=") + saved +
                     Ansi("\r\n[設定]\r\nメールに添付=1\r\n"));
  const std::string record = FreshTempPath("rec");
  ::SetEnvironmentVariableA("KOBANTO_MAPI_RECORD", record.c_str());

  // Send To starts the shortcut's program in its folder with the chosen files as arguments.
  Started kobanto = CreateStart(
      "\"" + target->path + "\" \"" + pictures + "\\a.jpg\" \"" + pictures + "\\b c.JPG\"",
      target->workingFolder);
  ASSERT_EQ(kobanto.Wait(), 0u) << "Kobanto did not end by itself (an error message?)";
  EXPECT_EQ(JpegSize(saved + "\\S_a.jpg"), std::make_pair(20, 10));
  EXPECT_EQ(JpegSize(saved + "\\S_b c.JPG"), std::make_pair(30, 15));

  // Kobanto started the installed SendTo.exe, which asked the mail program for one message.
  const std::optional<MapiRecord> mail = AwaitMapiRecord(record);
  ::SetEnvironmentVariableA("KOBANTO_MAPI_RECORD", nullptr);
  ASSERT_TRUE(mail) << "no mail was opened";
  const std::vector<std::pair<std::string, std::string>> attached = {
      {saved + "\\S_a.jpg", "S_a.jpg"}, {saved + "\\S_b c.JPG", "S_b c.JPG"}};
  EXPECT_EQ(mail->files, attached);
  ::DeleteFileA(record.c_str());
}

TEST_F(Installer, UninstallerRemovesWhatItInstalledAndKeepsSettingsAndPictures) {
  const std::string settings = InstallFolder() + "\\Kobanto.ini";
  const std::optional<std::string> settingsBefore = ReadWholeFile(settings);
  ASSERT_TRUE(settingsBefore) << "the case before writes the settings file";
  WriteTestJpeg(InstallFolder() + "\\S_keep.jpg", 8, 8);
  // A desktop shortcut of the user's own, which this installation did not make.
  WriteWholeFile(DesktopShortcut(), "not ours");

  Uninstall();
  for (const std::string& name : InstalledFiles()) {
    EXPECT_FALSE(FileExists(InstallFolder() + "\\" + name)) << name;
  }
  EXPECT_FALSE(FileExists(SendToShortcut()));
  EXPECT_FALSE(FileExists(StartMenuShortcut()));
  EXPECT_FALSE(UninstallKeyExists());
  EXPECT_EQ(ReadWholeFile(settings), settingsBefore);
  EXPECT_TRUE(JpegSize(InstallFolder() + "\\S_keep.jpg"));
  EXPECT_EQ(ReadWholeFile(DesktopShortcut()), "not ours");
  ::DeleteFileA(DesktopShortcut().c_str());
}

TEST_F(Installer, DesktopShortcutOnRequestGoesWithTheUninstaller) {
  Install(" /DESKTOP");
  const std::optional<ShortcutTarget> target = ReadShortcut(DesktopShortcut());
  ASSERT_TRUE(target);
  EXPECT_TRUE(SamePath(target->path, InstallFolder() + "\\Kobanto.exe")) << target->path;
  Uninstall();
  EXPECT_FALSE(FileExists(DesktopShortcut()));
  EXPECT_FALSE(FileExists(SendToShortcut()));
}

TEST_F(Installer, EmptyProgramFolderGoesWithTheUninstaller) {
  RemoveLeftovers();
  Install("");
  Uninstall();
  EXPECT_FALSE(FolderExists(InstallFolder()));
}

}  // namespace
}  // namespace kobanto::test
