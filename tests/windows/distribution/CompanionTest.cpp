// The Windows companion's pieces, run under Wine: the parameters it reads from its command line,
// the names its attachments get, and what it does with each answer of the mail program, with the
// recording MAPI provider loaded in place of mapi32.dll and a recorder in place of the message box.

#include <gtest/gtest.h>

// mapi.h needs the types windows.h declares.
#include <windows.h>

#include <mapi.h>

#include <string>
#include <vector>

#include "companion/windows/CommandTail.h"
#include "companion/windows/Companion.h"
#include "companion/windows/MapiMail.h"
#include "tests/windows/distribution/DistSupport.h"

namespace kobanto::test {
namespace {

using companion::AttachmentName;
using companion::CommandTail;
using companion::RunCompanion;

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

class RecordingNotice : public companion::Notice {
 public:
  void Show(const std::string& text) override { shown.push_back(text); }
  std::vector<std::string> shown;
};

class CompanionRun : public ::testing::Test {
 protected:
  void SetUp() override {
    record_ = FreshTempPath("rec");
    ::SetEnvironmentVariableA("KOBANTO_MAPI_RECORD", record_.c_str());
    ::SetEnvironmentVariableA("KOBANTO_MAPI_RESULT", nullptr);
  }
  void TearDown() override { ::DeleteFileA(record_.c_str()); }

  int Run(const std::string& parameters, const std::string& library) {
    return RunCompanion("\"C:\\Kobanto\\SendTo.exe\" " + parameters, library, notice_);
  }
  static std::string Recorder() { return TestProgramFolder() + "kobanto_mapi_recorder.dll"; }

  std::string record_;
  RecordingNotice notice_;
};

TEST_F(CompanionRun, AttachesEveryPathUnderItsNameInOneMessage) {
  const std::string parameters =
      Ansi(R"(C:\tmp\S_a.jpg,"C:\My Documents\S_b c.jpg",,"C:\x,y\say ""hi"".doc",C:\写真\表.jpg)");
  EXPECT_EQ(Run(parameters, Recorder()), companion::kMailOpened);
  EXPECT_TRUE(notice_.shown.empty());
  const std::optional<MapiRecord> record = ReadMapiRecord(record_);
  ASSERT_TRUE(record);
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
  for (const char* parameters : {"\"\"", "", ",,", "\"\",\"\""}) {
    notice_.shown.clear();
    EXPECT_EQ(Run(parameters, Recorder()), companion::kNothingToAttach) << parameters;
    EXPECT_EQ(notice_.shown, std::vector<std::string>{"添付するファイルがありません"});
    EXPECT_FALSE(FileExists(record_)) << parameters;
  }
}

const char kNoMapiText[] =
    "MAPI に対応したメールソフトが見つかりません。"
    "既定のメールソフトを設定してから、もう一度お試しください。";

TEST_F(CompanionRun, WithoutSimpleMapiSaysSo) {
  // A library that is not there, and one that has no MAPISendMail.
  for (const std::string& library :
       {std::string("kobanto-no-such-mapi.dll"), std::string("kernel32.dll")}) {
    notice_.shown.clear();
    EXPECT_EQ(Run(R"(C:\tmp\S_a.jpg)", library), companion::kNoMapi) << library;
    EXPECT_EQ(notice_.shown, std::vector<std::string>{kNoMapiText});
  }
}

TEST_F(CompanionRun, TellsWhatTheMailProgramAnswered) {
  struct Case {
    const char* result;
    int status;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"0", companion::kMailOpened, {}},
      {"1", companion::kMailOpened, {}},  // the user closed the new message unsent
      {"26", companion::kNoMapi, {kNoMapiText}},
      {"11",
       companion::kMailFailed,
       {"メールを作成できません: 添付するファイルが見つかりません (MAPI エラー 11)"}},
      {"3",
       companion::kMailFailed,
       {"メールを作成できません: メールソフトにログオンできません (MAPI エラー 3)"}},
      {"2",
       companion::kMailFailed,
       {"メールを作成できません: メールソフトがメールを作成しませんでした (MAPI エラー 2)"}},
  };
  for (const Case& c : cases) {
    notice_.shown.clear();
    ::SetEnvironmentVariableA("KOBANTO_MAPI_RESULT", c.result);
    EXPECT_EQ(Run(R"(C:\tmp\S_a.jpg)", Recorder()), c.status) << c.result;
    EXPECT_EQ(notice_.shown, c.shown) << c.result;
  }
}

}  // namespace
}  // namespace kobanto::test
