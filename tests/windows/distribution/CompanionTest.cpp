// The Windows companion's pieces, run under Wine: the parameters it reads from its command line,
// the names its attachments get, the bitness of a mail program's provider, and what it does with
// each answer of the mail program, with the recording MAPI provider loaded in place of mapi32.dll
// and recorders in place of the message box, the shell and the other-bitness companion.

#include <gtest/gtest.h>

// mapi.h needs the types windows.h declares.
#include <windows.h>

#include <mapi.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "companion/NoticeText.h"
#include "companion/windows/CommandTail.h"
#include "companion/windows/Companion.h"
#include "companion/windows/MailProvider.h"
#include "companion/windows/MapiMail.h"
#include "tests/windows/distribution/DistSupport.h"

namespace kobanto::test {
namespace {

using companion::AttachmentName;
using companion::CommandTail;
using companion::ProgramBitness;
using companion::RunCompanion;

// CommandTail skips the program name, quoted or not, and the blanks and tabs after it, and it
// drops trailing blanks. It keeps the quotes and commas of the parameters as given, and a program
// name with an unclosed quote leaves nothing.
TEST(CompanionCommandTail, IsEverythingAfterTheProgramNameAndItsBlanks) {
  struct Case {
    const char* commandLine;
    const char* parameters;
  };
  const Case cases[] = {
      {R"("C:\Program Files\Kobanto\SendTo.exe" C:\a.jpg,"C:\My Documents\b.jpg")",
       R"(C:\a.jpg,"C:\My Documents\b.jpg")"},
      {R"(C:\Kobanto\SendTo.exe C:\a.jpg)", R"(C:\a.jpg)"},
      {"SendTo.exe \t  \"a b\",c", "\"a b\",c"},
      {R"("C:\Kobanto\SendTo.exe"C:\a.jpg)", R"(C:\a.jpg)"},
      {R"("C:\Kobanto\SendTo.exe" ,a,)", ",a,"},
      {R"("C:\Kobanto\SendTo.exe" "")", R"("")"},
      {R"("C:\Kobanto\SendTo.exe" "a ")", R"("a ")"},
      {"SendTo.exe a.jpg  ", "a.jpg"},
      {R"("C:\Kobanto\SendTo.exe")", ""},
      {R"("C:\Kobanto\SendTo.exe)", ""},
      {"SendTo.exe", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CommandTail(c.commandLine), c.parameters) << c.commandLine;
  }
}

TEST(CompanionAttachmentName, IsTheLastComponentWithDoubleByteNamesIntact) {
  struct Case {
    std::string path;
    std::string name;
  };
  // "表" and "ソ" end in the byte of "\" in code page 932.
  const Case cases[] = {
      {R"(C:\windows\temp\S_a.jpg)", "S_a.jpg"},
      {R"(\\server\share\S_b.jpg)", "S_b.jpg"},
      {"C:S_c.jpg", "S_c.jpg"},
      {"C:/photos/d.jpg", "d.jpg"},
      {"plain.jpg", "plain.jpg"},
      {Ansi(R"(C:\写真\表.jpg)"), Ansi("表.jpg")},
      {Ansi(R"(C:\ソフト\S_ソ表.jpg)"), Ansi("S_ソ表.jpg")},
      {Ansi(R"(C:\a\表)"), Ansi("表")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AttachmentName(c.path), c.name) << c.path;
  }
}

// Records each notice text instead of showing it, so a test can check both what the user was told
// and how many times.
class RecordingNotice : public companion::Notice {
 public:
  void Show(const std::string& text) override { shown.push_back(text); }
  std::vector<std::string> shown;
};

class RecordingDesktop : public companion::Desktop {
 public:
  struct Shown {
    std::wstring folder;
    std::vector<std::wstring> paths;
    bool operator==(const Shown&) const = default;
  };
  // Counts each attempt and answers with messageOpens, so a test can make opening a new message
  // fail.
  bool OpenNewMessage() override {
    ++messagesOpened;
    return messageOpens;
  }
  // Records each folder with the paths to select in it, in call order, and answers with
  // foldersShow.
  bool ShowSelected(const std::wstring& folder, const std::vector<std::wstring>& paths) override {
    shown.push_back({folder, paths});
    return foldersShow;
  }
  bool messageOpens = true;
  bool foldersShow = true;
  int messagesOpened = 0;
  std::vector<Shown> shown;
};

// Stands in for the companion of the other bitness. needed is returned as the provider's need, an
// empty one meaning the bitness could not be told; status is returned as the other's exit status,
// an empty one meaning it could not be started. Each Run call records its parameters.
class StandInOtherCompanion : public companion::OtherCompanion {
 public:
  std::optional<bool> ProviderNeedsIt() override { return needed; }
  std::optional<unsigned long> Run(std::string_view parameters) override {
    runs.emplace_back(parameters);
    return status;
  }
  std::optional<bool> needed = false;
  std::optional<unsigned long> status = 0;
  std::vector<std::string> runs;
};

class CompanionRun : public ::testing::Test {
 protected:
  // The recording MAPI provider writes what it was asked into the file KOBANTO_MAPI_RECORD names;
  // clearing KOBANTO_MAPI_RESULT removes any answer set by an earlier test.
  void SetUp() override {
    record_ = FreshTempPath("rec");
    ::SetEnvironmentVariableA("KOBANTO_MAPI_RECORD", record_.c_str());
    ::SetEnvironmentVariableA("KOBANTO_MAPI_RESULT", nullptr);
  }
  // Clearing the answer here keeps one test's KOBANTO_MAPI_RESULT from reaching the next test.
  void TearDown() override {
    ::DeleteFileA(record_.c_str());
    ::SetEnvironmentVariableA("KOBANTO_MAPI_RESULT", nullptr);
  }

  // The command line puts the quoted program name and one blank before the parameters, as
  // CommandTail expects; the library defaults to the recording provider beside the test program.
  int Run(const std::string& parameters, const std::string& library = Recorder()) {
    companion::CompanionHost host{library, notice_, desktop_, other_};
    return RunCompanion("\"C:\\Kobanto\\SendTo.exe\" " + parameters, host);
  }
  static std::string Recorder() { return TestProgramFolder() + "kobanto_mapi_recorder.dll"; }
  // What the user is told after the pictures were handed over by hand.
  void ExpectHandedOverByHand(const std::string& what) {
    EXPECT_EQ(notice_.shown, std::vector<std::string>{std::string(companion::kDragIntoOpenMessage)})
        << what;
    EXPECT_EQ(desktop_.messagesOpened, 1) << what;
    EXPECT_EQ(desktop_.shown.size(), 1u) << what;
  }
  // Called before each case of a looping test. A fresh RecordingDesktop restores its answers and
  // counters, and deleting the record file lets FileExists tell whether MAPI was called in this
  // case.
  void Reset() {
    notice_.shown.clear();
    desktop_ = RecordingDesktop();
    other_.runs.clear();
    ::DeleteFileA(record_.c_str());
  }

  std::string record_;
  RecordingNotice notice_;
  RecordingDesktop desktop_;
  StandInOtherCompanion other_;
};

TEST_F(CompanionRun, AttachesEveryPathUnderItsNameInOneMessage) {
  // Paths are separated by commas. A quoted path may hold commas and blanks, a doubled quote
  // stands for one quote, and the empty field between two commas is skipped, so four files are
  // attached.
  const std::string parameters =
      Ansi(R"(C:\tmp\S_a.jpg,"C:\My Documents\S_b c.jpg",,"C:\x,y\say ""hi"".doc",C:\写真\表.jpg)");
  EXPECT_EQ(Run(parameters), companion::kMailOpened);
  EXPECT_TRUE(notice_.shown.empty());
  EXPECT_EQ(desktop_.messagesOpened, 0);
  EXPECT_TRUE(desktop_.shown.empty());
  const std::optional<MapiRecord> record = ReadMapiRecord(record_);
  ASSERT_TRUE(record);
  // A new message is opened for the user to finish: the dialog and logon flags are set and no
  // recipient is given.
  EXPECT_EQ(record->flags, static_cast<unsigned long>(MAPI_DIALOG | MAPI_LOGON_UI));
  EXPECT_EQ(record->recipients, 0u);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {R"(C:\tmp\S_a.jpg)", "S_a.jpg"},
      {R"(C:\My Documents\S_b c.jpg)", "S_b c.jpg"},
      {R"(C:\x,y\say "hi".doc)", R"(say "hi".doc)"},
      {Ansi(R"(C:\写真\表.jpg)"), Ansi("表.jpg")},
  };
  EXPECT_EQ(record->files, expected);
}

TEST_F(CompanionRun, WithNothingToAttachSaysSoAndOpensNoMail) {
  // Each of these holds no path: nothing at all, empty quotes, empty fields, or both.
  for (const char* parameters : {"\"\"", "", ",,", "\"\",\"\""}) {
    Reset();
    EXPECT_EQ(Run(parameters), companion::kNothingToAttach) << parameters;
    EXPECT_EQ(notice_.shown, std::vector<std::string>{"添付するファイルがありません"});
    EXPECT_FALSE(FileExists(record_)) << parameters;
    EXPECT_EQ(desktop_.messagesOpened, 0);
  }
}

TEST_F(CompanionRun, HandsThePicturesOverByHandWhenTheMailProgramDoesNotTakeThem) {
  struct Case {
    const char* result;  // what the mail program answers
    int status;
    bool byHand;
  };
  // MAPI answers 0 and 1 both count as the mail opened. Not supported gives kNoMapi and any other
  // failure gives kMailFailed, and only these failures hand the pictures over by hand.
  const Case cases[] = {
      {"0", companion::kMailOpened, false},
      {"1", companion::kMailOpened, false},  // the user closed the new message unsent
      {"26", companion::kNoMapi, true},      // MAPI_E_NOT_SUPPORTED
      {"2", companion::kMailFailed, true},   // MAPI_E_FAILURE
      {"3", companion::kMailFailed, true},   // MAPI_E_LOGON_FAILURE
      {"11", companion::kMailFailed, true},  // MAPI_E_ATTACHMENT_NOT_FOUND
  };
  for (const Case& c : cases) {
    Reset();
    ::SetEnvironmentVariableA("KOBANTO_MAPI_RESULT", c.result);
    EXPECT_EQ(Run(R"(C:\tmp\S_a.jpg)"), c.status) << c.result;
    if (c.byHand) {
      ExpectHandedOverByHand(c.result);
    } else {
      EXPECT_TRUE(notice_.shown.empty()) << c.result;
      EXPECT_EQ(desktop_.messagesOpened, 0) << c.result;
    }
  }
}

TEST_F(CompanionRun, WithoutSimpleMapiHandsThePicturesOverByHand) {
  // A library that is not there, and one that has no MAPISendMail.
  for (const std::string& library :
       {std::string("kobanto-no-such-mapi.dll"), std::string("kernel32.dll")}) {
    Reset();
    // A missing library and kernel32.dll, which has no MAPISendMail, both end as kNoMapi with the
    // same hand-over by hand as a provider that answers not supported.
    EXPECT_EQ(Run(R"(C:\tmp\S_a.jpg)", library), companion::kNoMapi) << library;
    ExpectHandedOverByHand(library);
  }
}

TEST_F(CompanionRun, ShowsThePicturesSelectedOneFolderAtATime) {
  ::SetEnvironmentVariableA("KOBANTO_MAPI_RESULT", "2");
  EXPECT_EQ(Run(Ansi(R"(C:\写真\表.jpg,"C:\My Documents\S_a b.jpg",C:\写真\S_c.jpg)")),
            companion::kMailFailed);
  // Paths are grouped by folder in the order the folders first appear, and each folder's paths
  // keep their order. C:\写真 comes first with both of its files, although S_c.jpg is the third
  // argument.
  const std::vector<RecordingDesktop::Shown> expected = {
      {L"C:\\写真", {L"C:\\写真\\表.jpg", L"C:\\写真\\S_c.jpg"}},
      {L"C:\\My Documents", {L"C:\\My Documents\\S_a b.jpg"}},
  };
  EXPECT_EQ(desktop_.shown, expected);
}

TEST_F(CompanionRun, SaysWhereThePicturesAreWhatEverTheShellCouldShow) {
  struct Case {
    bool messageOpens;
    bool foldersShow;
    std::string text;
  };
  // When the shell could show no folder, the notice lists the folders itself, one per line after
  // kPicturesAreIn, in the order the arguments name them.
  const std::string inTheirFolders =
      std::string(companion::kPicturesAreIn) + "\nC:\\写真\nC:\\My Documents";
  // The notice follows what the shell managed. With the folders shown, an opened message gives
  // kDragIntoOpenMessage and a failed one gives kDragIntoYourMail; with no folder shown, the
  // folder list is given whether or not a message opened.
  const Case cases[] = {
      {true, true, std::string(companion::kDragIntoOpenMessage)},
      {false, true, std::string(companion::kDragIntoYourMail)},
      {true, false, inTheirFolders},
      {false, false, inTheirFolders},
  };
  ::SetEnvironmentVariableA("KOBANTO_MAPI_RESULT", "26");
  for (const Case& c : cases) {
    Reset();
    desktop_.messageOpens = c.messageOpens;
    desktop_.foldersShow = c.foldersShow;
    EXPECT_EQ(Run(Ansi(R"(C:\写真\表.jpg,"C:\My Documents\S_a b.jpg")")), companion::kNoMapi);
    EXPECT_EQ(notice_.shown, std::vector<std::string>{c.text}) << c.messageOpens << c.foldersShow;
    EXPECT_EQ(desktop_.messagesOpened, 1);
    // Both folders are asked for even when showing them fails.
    EXPECT_EQ(desktop_.shown.size(), 2u);
  }
}

TEST_F(CompanionRun, HandsTheMailToTheOtherBitnessWhenTheProviderNeedsIt) {
  struct Case {
    const char* what;
    std::optional<bool> needed;                // nothing: the provider's bitness cannot be told
    const char* mapiResult;                    // what the mail program answers this companion
    std::optional<unsigned long> otherStatus;  // nothing: it could not be started
    int status;
    bool toOther;
    bool mailedHere;  // through this companion's own MAPI
  };
  // A provider that needs the other bitness sends the mail to the other companion first; this
  // companion mails itself only when the other could not start or ended with a status such as
  // 0xC0000005. With the bitness unknown, the other is tried only after MAPI answered 2, not after
  // a logon failure.
  const Case cases[] = {
      {"the other attached them", true, "0", 0, companion::kMailOpened, true, false},
      {"the other handed them over by hand", true, "0", 3, companion::kMailFailed, true, false},
      {"the other is missing", true, "0", std::nullopt, companion::kMailOpened, true, true},
      {"the other crashed", true, "0", 0xC0000005, companion::kMailOpened, true, true},
      {"the provider is of this bitness", false, "2", 0, companion::kMailFailed, false, true},
      {"unknown bitness, the mail opened here", std::nullopt, "0", 0, companion::kMailOpened, false,
       true},
      {"unknown bitness, MAPI failed as across bitness", std::nullopt, "2", 0,
       companion::kMailOpened, true, true},
      {"unknown bitness, MAPI failed as across bitness, no other", std::nullopt, "2", std::nullopt,
       companion::kMailFailed, true, true},
      {"unknown bitness, the logon failed", std::nullopt, "3", 0, companion::kMailFailed, false,
       true},
  };
  const std::string parameters =
      Ansi(R"(C:\写真\表.jpg,"C:\My Documents\S_a b.jpg",,"C:\q""x.jpg")");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    other_.needed = c.needed;
    other_.status = c.otherStatus;
    ::SetEnvironmentVariableA("KOBANTO_MAPI_RESULT", c.mapiResult);
    // The two trailing blanks are dropped before the hand-over; the other companion receives the
    // parameters exactly as given, quotes and the empty field included.
    EXPECT_EQ(Run(parameters + "  "), c.status);
    EXPECT_EQ(other_.runs,
              c.toOther ? std::vector<std::string>{parameters} : std::vector<std::string>{});
    EXPECT_EQ(FileExists(record_), c.mailedHere);
    // Whoever ended as a companion told the user; this one only when it handed over by hand.
    const bool byHandHere = c.status != companion::kMailOpened && !(c.toOther && c.otherStatus);
    EXPECT_EQ(desktop_.messagesOpened, byHandHere ? 1 : 0);
    EXPECT_EQ(notice_.shown.size(), byHandHere ? 1u : 0u);
  }
}

TEST(CompanionProgramBitness, IsReadFromTheProgramsHeader) {
  const std::string folder = FreshTempFolder("pe");
  WriteProgramHeader(folder + "\\x86.dll", IMAGE_FILE_MACHINE_I386);
  WriteProgramHeader(folder + "\\x64.dll", IMAGE_FILE_MACHINE_AMD64);
  WriteProgramHeader(folder + "\\arm64.dll", IMAGE_FILE_MACHINE_ARM64);
  WriteWholeFile(folder + "\\text.dll", "MZ but nothing more");
  struct Case {
    std::string path;
    std::optional<int> bitness;
  };
  const Case cases[] = {
      {folder + "\\x86.dll", 32},
      {folder + "\\x64.dll", 64},
      {folder + "\\arm64.dll", 64},
      {folder + "\\text.dll", std::nullopt},
      {folder + "\\missing.dll", std::nullopt},
      {TestProgramFolder() + "kobanto_mapi_recorder.dll", companion::OwnBitness()},
  };
  // ARM64 counts as 64. A file that starts with MZ but holds nothing more and a missing file both
  // give no bitness, and the recorder DLL built with the tests matches this program's own bitness.
  for (const Case& c : cases) {
    EXPECT_EQ(ProgramBitness(Wide(c.path)), c.bitness) << c.path;
  }
}

}  // namespace
}  // namespace kobanto::test
