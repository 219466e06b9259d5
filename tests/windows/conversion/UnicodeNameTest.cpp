// Names that code page 932 cannot hold, given as Explorer gives them (a Unicode command line): the
// ANSI command line holds only a look-alike ("cafe.jpg" for "café.jpg", "?" for Hangul or an
// emoji), which may name another, existing file. Kobanto.exe must refuse such an argument at its
// turn as a file it cannot open, named in its true characters, and never read, convert or attach
// the look-alike: earlier outputs stay as a one-picture run writes them, later arguments and the
// hand-off are skipped.

#include <gtest/gtest.h>

#include "platform/Errors.h"
#include "tests/windows/conversion/WineProgram.h"

namespace kobanto::test {
namespace {

struct NameCase {
  const char* name;
  const char* given;      // the file the user chose, in UTF-8
  const char* lookAlike;  // a file whose name the ANSI command line may give instead, or ""
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

const NameCase kCases[] = {
    {"AccentBesideItsLookAlike", "café.jpg", "cafe.jpg"},
    // The ANSI spelling "??.jpg" is a wildcard that a lookup by name would take for "ab.jpg".
    {"Hangul", "사진.jpg", "ab.jpg"},
    {"Emoji", "\xF0\x9F\x93\xB7.jpg", ""},
    {"DocumentBesideItsLookAlike", "résumé.txt", "resume.txt"},
};

class WineUnicodeNameTest : public WineProgramTest, public testing::WithParamInterface<NameCase> {};

TEST_P(WineUnicodeNameTest, IsRefusedByItsTrueNameAndNoOtherFileIsTaken) {
  const NameCase& c = GetParam();
  WriteWindowsSettings(SettingsText(WinPath("wout"), true));
  FakeWindowsCompanion();
  Picture("in/a.jpg");
  Picture("in/c.jpg");
  std::string lookAlike;
  if (*c.lookAlike) {
    // The look-alike is a real picture (or document): taking it would go through silently.
    lookAlike = std::string("in/") + c.lookAlike;
    if (std::string(c.lookAlike).ends_with(".jpg")) {
      Picture(lookAlike);
    } else {
      WriteText(Path(lookAlike), "another document");
    }
    Watch(Path(lookAlike));
  }
  const std::string given = std::string("in/") + c.given;
  WriteText(Path(given), "the file the user meant");
  Watch(Path(given));

  WineOptions options;
  options.unicode = true;
  const WineRun run =
      RunWindows({WinPath("in/a.jpg"), WinPath(given), WinPath("in/c.jpg")}, options);

  std::string message(msg::kFileOpen);
  message.replace(message.find("%s"), 2, WinPath(given));
  EXPECT_EQ(run.boxes, std::vector<std::string>{Boxed(message)}) << run.out;
  EXPECT_EQ(run.boxButtons, "1 OK");
  EXPECT_EQ(run.window, kCompletionWindow) << "the completion window did not stay";

  // The earlier output is the one a run of that picture alone writes.
  ASSERT_TRUE(Exists(Path("wout/S_a.jpg"))) << "the earlier output was not kept";
  const auto earlier = ReadBytes(Path("wout/S_a.jpg"));
  ASSERT_EQ(::rename(Path("wout/S_a.jpg").c_str(), Path("earlier.jpg").c_str()), 0);
  WriteWindowsSettings(SettingsText(WinPath("wout"), false));
  const WineRun alone = RunWindows({WinPath("in/a.jpg")});
  EXPECT_EQ(alone.boxes, std::vector<std::string>{}) << alone.out;
  EXPECT_TRUE(ReadBytes(Path("wout/S_a.jpg")) == earlier) << "the earlier output differs";

  EXPECT_FALSE(Exists(Path("wout/S_c.jpg"))) << "a later argument was converted";
  if (*c.lookAlike) {
    EXPECT_FALSE(Exists(Path(std::string("wout/S_") + c.lookAlike)))
        << "the look-alike was converted";
  }
  EXPECT_FALSE(Exists(Path("mail/done"))) << "the hand-off ran after the refusal";
}

INSTANTIATE_TEST_SUITE_P(Table, WineUnicodeNameTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kobanto::test
