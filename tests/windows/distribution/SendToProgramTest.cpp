// The real SendTo.exe under Wine, started as Kobanto's hand-off starts it, with the recording MAPI
// provider registered as the default mail client of the test prefix: Wine's mapi32.dll finds it
// as Windows finds a mail program's MAPI (HKLM\Software\Clients\Mail, the client's DLLPath).
// The stand-in program (CommandRecorder.cpp) is the prefix's mailto: handler, and Wine's own
// explorer shows the folders.

#include <gtest/gtest.h>

// mapi.h needs the types windows.h declares.
#include <windows.h>

#include <mapi.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "Unit2/MailHandoff.h"
#include "companion/NoticeText.h"
#include "tests/windows/distribution/DistSupport.h"

namespace kobanto::test {
namespace {

class SendToProgram : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterRecordingMailClient();
    RegisterMailtoHandler(TestProgramFolder() + "kobanto_command_recorder.exe");
  }

  void SetUp() override {
    record_ = FreshTempPath("rec");
    commands_ = FreshTempPath("cmd");
    ::SetEnvironmentVariableA("KOBANTO_MAPI_RECORD", record_.c_str());
    ::SetEnvironmentVariableA("KOBANTO_MAPI_RESULT", nullptr);
    ::SetEnvironmentVariableA("KOBANTO_COMMAND_RECORD", commands_.c_str());
    ::SetEnvironmentVariableA("KOBANTO_COMMAND_STATUS", nullptr);
  }
  void TearDown() override {
    ::DeleteFileA(record_.c_str());
    ::DeleteFileA(commands_.c_str());
    ::SetEnvironmentVariableA("KOBANTO_MAPI_RESULT", nullptr);
    ::SetEnvironmentVariableA("KOBANTO_COMMAND_RECORD", nullptr);
  }

  static std::string Program() { return WindowsPath(KOBANTO_SENDTO_EXE); }
  static bool HasDisplay() { return ::GetEnvironmentVariableA("DISPLAY", nullptr, 0) > 0; }

  std::string record_;
  std::string commands_;
};

TEST_F(SendToProgram, OpensOneMessageWithEveryFileAttachedUnderItsName) {
  struct Case {
    const char* what;
    std::vector<std::string> list;  // the attachment list, UTF-8
    std::vector<std::pair<std::string, std::string>> files;
  };
  const Case cases[] = {
      {"plain paths",
       {R"(C:\tmp\S_a.jpg)", R"(C:\tmp\S_b.JPG)"},
       {{R"(C:\tmp\S_a.jpg)", "S_a.jpg"}, {R"(C:\tmp\S_b.JPG)", "S_b.JPG"}}},
      {"blanks, commas and quotes",
       {R"(C:\My Documents\S_a b.jpg)", R"(C:\a,b\c.doc)", R"(C:\q\say "hi".txt)", " lead.txt"},
       {{R"(C:\My Documents\S_a b.jpg)", "S_a b.jpg"},
        {R"(C:\a,b\c.doc)", "c.doc"},
        {R"(C:\q\say "hi".txt)", R"(say "hi".txt)"},
        {" lead.txt", " lead.txt"}}},
      {"Japanese names, one ending in the byte of a backslash",
       {R"(C:\写真\S_表.jpg)", R"(C:\ソフト\メモ 1.txt)"},
       {{R"(C:\写真\S_表.jpg)", "S_表.jpg"}, {R"(C:\ソフト\メモ 1.txt)", "メモ 1.txt"}}},
      {"an empty entry between two",
       {R"(C:\tmp\S_a.jpg)", "", R"(C:\tmp\S_b.jpg)"},
       {{R"(C:\tmp\S_a.jpg)", "S_a.jpg"}, {R"(C:\tmp\S_b.jpg)", "S_b.jpg"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::DeleteFileA(record_.c_str());
    std::vector<std::string> list;
    for (const std::string& entry : c.list) list.push_back(Ansi(entry));
    Started companion = ShellStart(Program(), BuildAttachmentString(list));
    ASSERT_EQ(companion.Wait(), 0u);
    const std::optional<MapiRecord> record = ReadMapiRecord(record_);
    ASSERT_TRUE(record) << "the mail program was not asked for a message";
    EXPECT_EQ(record->flags, static_cast<unsigned long>(MAPI_DIALOG | MAPI_LOGON_UI));
    std::vector<std::pair<std::string, std::string>> expected;
    for (const auto& [path, name] : c.files) expected.emplace_back(Ansi(path), Ansi(name));
    EXPECT_EQ(record->files, expected);
  }
}

TEST_F(SendToProgram, SaysInAMessageBoxThatThereIsNothingToAttach) {
  if (!HasDisplay())
    GTEST_SKIP() << "needs a display: run the suite through scripts/windows/with-xvfb";
  // A lone missing file gives Kobanto's attachment string two double quotes.
  Started companion = ShellStart(Program(), BuildAttachmentString({""}));
  const std::optional<std::wstring> text = AnswerMessageBox(companion.Id(), L"Kobanto");
  ASSERT_TRUE(text) << "no message box appeared";
  EXPECT_EQ(*text, L"添付するファイルがありません");
  EXPECT_EQ(companion.Wait(), 1u);
  EXPECT_FALSE(FileExists(record_));
  EXPECT_TRUE(ReadCommandRecord(commands_).empty());
}

// A picture file in folder (UTF-8 names); its path in the ANSI code page.
std::string WritePicture(const std::string& folder, const std::string& name) {
  const std::string path = folder + "\\" + Ansi(name);
  WriteTestJpeg(path, 8, 8);
  return path;
}

struct FolderWindowSearch {
  std::wstring caption;
  DWORD notOf;  // the companion's own windows do not count
  HWND found = nullptr;
};

BOOL CALLBACK FindFolderWindow(HWND window, LPARAM data) {
  auto& search = *reinterpret_cast<FolderWindowSearch*>(data);
  DWORD owner = 0;
  ::GetWindowThreadProcessId(window, &owner);
  wchar_t text[MAX_PATH] = {};
  ::GetWindowTextW(window, text, MAX_PATH);
  if (owner != search.notOf && ::IsWindowVisible(window) && search.caption == text) {
    search.found = window;
    return FALSE;
  }
  return TRUE;
}

// Whether a folder window captioned caption (another process's: Wine's explorer) appears within
// timeoutMs. Wine's explorer does not always apply the selection it is asked for (it may not have
// listed the folder yet when the request arrives), so which files are selected is checked on the
// recorder behind the shell call (CompanionTest.cpp), not here. The window is then closed.
bool FolderWindowAppears(const std::wstring& caption, DWORD notOf, DWORD timeoutMs = 20000) {
  const DWORD start = ::GetTickCount();
  FolderWindowSearch search{caption, notOf};
  while (!search.found && ::GetTickCount() - start < timeoutMs) {
    ::EnumWindows(FindFolderWindow, reinterpret_cast<LPARAM>(&search));
    if (!search.found) ::Sleep(200);
  }
  if (search.found) ::PostMessageW(search.found, WM_CLOSE, 0, 0);
  return search.found != nullptr;
}

// A copy of the companion that finds no mapi32.dll at all, as on a Windows without any MAPI: Wine
// is told through the prefix's per-program settings to load no mapi32.dll into a program of that
// name.
std::string CompanionWithoutMapi(const std::string& program) {
  const std::string name = "KobantoWithoutMapi.exe";
  const std::string copy = FreshTempFolder("nomapi") + "\\" + name;
  if (!::CopyFileA(program.c_str(), copy.c_str(), FALSE)) {
    throw std::runtime_error("cannot copy " + program);
  }
  HKEY key = nullptr;
  const std::string path = "Software\\Wine\\AppDefaults\\" + name + "\\DllOverrides";
  if (::RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS ||
      ::RegSetValueExA(key, "mapi32", 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1) !=
          ERROR_SUCCESS) {
    throw std::runtime_error("cannot keep mapi32.dll from " + name);
  }
  ::RegCloseKey(key);
  return copy;
}

TEST_F(SendToProgram, HandsThePicturesOverByHandWhenNoMailProgramTakesThem) {
  if (!HasDisplay())
    GTEST_SKIP() << "needs a display: run the suite through scripts/windows/with-xvfb";
  struct Case {
    const char* what;
    std::string program;
    const char* mapiResult;  // what the mail program answers
    DWORD status;
  };
  const Case cases[] = {
      {"no MAPI at all", CompanionWithoutMapi(Program()), "0", 2},
      {"the mail program refuses the message", Program(), "2", 3},
      {"the mail program has no Simple MAPI", Program(), "26", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::DeleteFileA(record_.c_str());
    ::DeleteFileA(commands_.c_str());
    // Two folders, one whose name ends in the byte of a backslash in code page 932.
    const std::string first = FreshTempFolder("pa") + "\\" + Ansi("写真");
    const std::string second = FreshTempFolder("pb") + "\\" + Ansi("ソフト");
    ASSERT_TRUE(::CreateDirectoryA(first.c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryA(second.c_str(), nullptr));
    const std::vector<std::string> pictures = {WritePicture(first, "S_表.jpg"),
                                               WritePicture(second, "S_a b.jpg"),
                                               WritePicture(first, "S_c.jpg")};
    ::SetEnvironmentVariableA("KOBANTO_MAPI_RESULT", c.mapiResult);
    Started companion = ShellStart(c.program, BuildAttachmentString(pictures));

    const std::optional<std::wstring> text = AnswerMessageBox(companion.Id(), L"Kobanto");
    ASSERT_TRUE(text) << "no message box appeared";
    EXPECT_EQ(*text, Wide(std::string(companion::kDragIntoOpenMessage)));
    EXPECT_EQ(AwaitCommandRecord(commands_, 1),
              (std::vector<RecordedCommand>{{"kobanto_command_recorder.exe", "\"mailto:\""}}));
    EXPECT_TRUE(FolderWindowAppears(L"写真", companion.Id()));
    EXPECT_TRUE(FolderWindowAppears(L"ソフト", companion.Id()));
    EXPECT_EQ(companion.Wait(), c.status);
    const std::optional<MapiRecord> record = ReadMapiRecord(record_);
    if (c.program != Program()) {
      EXPECT_FALSE(record);
    } else {
      // The mail program was offered every file, and answered with an error.
      ASSERT_TRUE(record);
      EXPECT_EQ(record->files.size(), pictures.size());
    }
  }
}

// The bitness the companion of this build does not have, and the provider DLL of that bitness:
// a file that starts as a DLL of the other machine type does, which Windows would refuse to load
// into this process as it refuses the mail program's real provider.
struct OtherBitness {
  const char* companion;
  WORD machine;
};
constexpr OtherBitness kOther = sizeof(void*) == 4
                                    ? OtherBitness{"SendTo64.exe", IMAGE_FILE_MACHINE_AMD64}
                                    : OtherBitness{"SendTo32.exe", IMAGE_FILE_MACHINE_I386};

TEST_F(SendToProgram, HandsTheMailToTheCompanionOfTheOtherBitness) {
  // An installed folder: this companion, and a stand-in for the other one beside it.
  const std::string folder = FreshTempFolder("bit");
  ASSERT_TRUE(::CopyFileA(Program().c_str(), (folder + "\\SendTo.exe").c_str(), FALSE));
  ASSERT_TRUE(::CopyFileA((TestProgramFolder() + "kobanto_command_recorder.exe").c_str(),
                          (folder + "\\" + kOther.companion).c_str(), FALSE));
  const std::string provider = folder + "\\" + Ansi("メール.dll");
  WriteProgramHeader(provider, kOther.machine);
  const DefaultMailProvider otherBitness(provider);

  const std::string parameters = BuildAttachmentString(
      {Ansi(R"(C:\写真\S_表.jpg)"), R"(C:\My Documents\S_a b.jpg)", R"(C:\q\say "hi".jpg)"});
  for (const char* status : {"0", "3"}) {
    SCOPED_TRACE(status);
    ::DeleteFileA(commands_.c_str());
    ::SetEnvironmentVariableA("KOBANTO_COMMAND_STATUS", status);
    Started companion = ShellStart(folder + "\\SendTo.exe", parameters);
    // The other companion's exit status is this one's: it told the user whatever there was.
    EXPECT_EQ(companion.Wait(), std::stoul(status));
    EXPECT_EQ(ReadCommandRecord(commands_),
              (std::vector<RecordedCommand>{{kOther.companion, parameters}}));
    EXPECT_FALSE(FileExists(record_)) << "this companion asked the mail program itself";
  }
  ::SetEnvironmentVariableA("KOBANTO_COMMAND_STATUS", nullptr);
}

// The real companions of both bitnesses in one folder, as the distributions ship them, with the
// recording provider of the other bitness as the default mail client: the mail reaches it through
// the other companion. It needs the other bitness's build (the 32-bit build, named to the 64-bit
// build as KOBANTO_OTHER_WINDOWS_BUILD) and a prefix that runs both (a 64-bit one).
TEST_F(SendToProgram, AttachesThroughAMailProgramOfTheOtherBitness) {
  const std::string otherCompanion = KOBANTO_OTHER_BITNESS_SENDTO_EXE;
  const std::string otherProvider = KOBANTO_OTHER_BITNESS_MAPI_RECORDER;
  if (otherCompanion.empty()) {
    GTEST_SKIP() << "needs a 64-bit build beside the 32-bit one (KOBANTO_OTHER_WINDOWS_BUILD)";
  }
  const std::string folder = FreshTempFolder("both");
  ASSERT_TRUE(::CopyFileA(Program().c_str(), (folder + "\\SendTo.exe").c_str(), FALSE));
  ASSERT_TRUE(::CopyFileA(WindowsPath(otherCompanion).c_str(),
                          (folder + "\\" + kOther.companion).c_str(), FALSE));
  const DefaultMailProvider otherBitness(WindowsPath(otherProvider));

  const std::vector<std::string> list = {Ansi(R"(C:\写真\S_表.jpg)"),
                                         R"(C:\My Documents\S_a b.jpg)", R"(C:\q\say "hi".jpg)"};
  Started companion = ShellStart(folder + "\\SendTo.exe", BuildAttachmentString(list));
  ASSERT_EQ(companion.Wait(), 0u);
  const std::optional<MapiRecord> record = ReadMapiRecord(record_);
  ASSERT_TRUE(record) << "the mail program was not asked for a message";
  EXPECT_EQ(record->flags, static_cast<unsigned long>(MAPI_DIALOG | MAPI_LOGON_UI));
  const std::vector<std::pair<std::string, std::string>> expected = {
      {list[0], Ansi("S_表.jpg")}, {list[1], "S_a b.jpg"}, {list[2], R"(say "hi".jpg)"}};
  EXPECT_EQ(record->files, expected);
}

}  // namespace
}  // namespace kobanto::test
