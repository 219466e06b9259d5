// The real SendTo.exe under Wine, started as Kobanto's hand-off starts it, with the recording MAPI
// provider registered as the default mail client of the test prefix: Wine's mapi32.dll finds it
// as Windows finds a mail program's MAPI (HKLM\Software\Clients\Mail, the client's DLLPath).

#include <gtest/gtest.h>

// mapi.h needs the types windows.h declares.
#include <windows.h>

#include <mapi.h>

#include <string>
#include <vector>

#include "Unit2/MailHandoff.h"
#include "tests/windows/distribution/DistSupport.h"

namespace kobanto::test {
namespace {

class SendToProgram : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterRecordingMailClient(); }

  void SetUp() override {
    record_ = FreshTempPath("rec");
    ::SetEnvironmentVariableA("KOBANTO_MAPI_RECORD", record_.c_str());
    ::SetEnvironmentVariableA("KOBANTO_MAPI_RESULT", nullptr);
  }
  void TearDown() override { ::DeleteFileA(record_.c_str()); }

  static std::string Program() { return WindowsPath(KOBANTO_SENDTO_EXE); }

  std::string record_;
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

TEST_F(SendToProgram, SaysInAMessageBoxWhyNoMailWasOpened) {
  if (!::GetEnvironmentVariableA("DISPLAY", nullptr, 0)) {
    GTEST_SKIP() << "needs a display: run the suite through scripts/windows/with-xvfb";
  }
  struct Case {
    const char* what;
    std::vector<std::string> list;
    const char* mapiResult;  // what the mail program answers
    const char* text;
    DWORD status;
  };
  const Case cases[] = {
      // A lone missing file gives Kobanto's attachment string two double quotes.
      {"nothing to attach", {""}, "0", "添付するファイルがありません", 1},
      {"no mail program",
       {R"(C:\tmp\S_a.jpg)"},
       "26",
       "MAPI に対応したメールソフトが見つかりません。"
       "既定のメールソフトを設定してから、もう一度お試しください。",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::SetEnvironmentVariableA("KOBANTO_MAPI_RESULT", c.mapiResult);
    Started companion = ShellStart(Program(), BuildAttachmentString(c.list));
    const std::optional<std::wstring> text = AnswerMessageBox(companion.Id(), L"Kobanto");
    ASSERT_TRUE(text) << "no message box appeared";
    EXPECT_EQ(*text, Wide(c.text));
    EXPECT_EQ(companion.Wait(), c.status);
  }
  ::SetEnvironmentVariableA("KOBANTO_MAPI_RESULT", nullptr);
}

}  // namespace
}  // namespace kobanto::test
