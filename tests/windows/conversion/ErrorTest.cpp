// Errors in conversion mode, read from the real message box on the test display: its text with
// the "." rule, an icon, one OK button, no owner and no other window on screen; after OK
// the completion window stays, at its place and size, until it is closed; the later arguments
// and the hand-off are skipped, earlier outputs stay, and the exit status is 0.

#include <gtest/gtest.h>

#include <functional>

#include "platform/Errors.h"
#include "tests/windows/conversion/WineProgram.h"

namespace kobanto::test {
namespace {

struct ErrorCase {
  const char* name;
  // Prepares the failing argument and returns it with the message it must give.
  std::function<std::pair<std::string, std::string>(WineProgramTest&)> prepare;
  // Another save folder than wout/ (a Windows path under the test folder), when not empty.
  const char* saveFolder = "";
  // A file under the test folder that another program holds open meanwhile, when not empty.
  const char* hold = "";
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

// The message with its one placeholder ("%s" or "%d") filled in.
std::string FormatMessage(std::string_view format, const std::string& value) {
  std::string text(format);
  return text.replace(text.find('%'), 2, value);
}

const ErrorCase kCases[] = {
    {"MissingPicture",
     [](WineProgramTest& t) {
       // A missing file has an empty long name, so the source opened is the empty path.
       return std::pair{t.WinPath("in/missing.jpg"), FormatMessage(msg::kFileOpen, "")};
     }},
    {"PngNamedJpg",
     [](WineProgramTest& t) {
       WriteText(t.Path("in/b.jpg"), std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
       t.Watch(t.Path("in/b.jpg"));
       return std::pair{t.WinPath("in/b.jpg"), FormatMessage(msg::kJpegError, "52")};
     }},
    {"EmptyFile",
     [](WineProgramTest& t) {
       WriteText(t.Path("in/b.jpg"), "");
       t.Watch(t.Path("in/b.jpg"));
       return std::pair{t.WinPath("in/b.jpg"), FormatMessage(msg::kJpegError, "41")};
     }},
    {"SaveFolderMissing",
     [](WineProgramTest& t) {
       t.Picture("in/b.jpg");
       return std::pair{t.WinPath("in/b.jpg"),
                        FormatMessage(msg::kFileCreate, t.WinPath("nowhere") + "\\S_a.jpg")};
     },
     "nowhere"},
    // Wine keeps a read-only file's protection in its Linux permissions, which do not hold back
    // root (the test runs as root in CI); an existing output that another program holds open
    // cannot be replaced on any Windows.
    {"OutputNameHeldOpenByAnotherProgram",
     [](WineProgramTest& t) {
       WriteText(t.Path("wout/S_b.jpg"), "kept");
       t.Watch(t.Path("wout/S_b.jpg"));
       t.Picture("in/b.jpg");
       return std::pair{t.WinPath("in/b.jpg"),
                        FormatMessage(msg::kFileCreate, t.WinPath("wout") + "\\S_b.jpg")};
     },
     "", "wout/S_b.jpg"},
};

class WineErrorTest : public WineProgramTest, public testing::WithParamInterface<ErrorCase> {};

TEST_P(WineErrorTest, IsReportedInTheMessageBoxAndStopsTheBatch) {
  const ErrorCase& c = GetParam();
  const std::string saveFolder = *c.saveFolder ? WinPath(c.saveFolder) : WinPath("wout");
  WriteWindowsSettings(SettingsText(saveFolder, true));
  FakeWindowsCompanion();
  const std::string first = Picture("in/a.jpg"), third = Picture("in/c.jpg");
  const auto [failing, message] = c.prepare(*this);

  WineOptions options;
  if (*c.hold) options.hold = WinPath(c.hold);
  const WineRun run = RunWindows({WinPath("in/a.jpg"), failing, WinPath("in/c.jpg")}, options);
  EXPECT_EQ(run.boxes, std::vector<std::string>{Boxed(message)}) << run.out;
  EXPECT_EQ(run.boxIcon, "shown");
  EXPECT_EQ(run.boxButtons, "1 OK");
  EXPECT_EQ(run.boxOwner, "none");
  EXPECT_EQ(run.boxOthers, "0") << "a window was on screen during the report";
  EXPECT_EQ(run.window, kCompletionWindow) << "the completion window did not stay";
  if (!*c.saveFolder) {
    EXPECT_TRUE(Exists(Path("wout/S_a.jpg"))) << "the earlier output was not kept";
    EXPECT_FALSE(Exists(Path("wout/S_c.jpg"))) << "a later argument was converted";
  }
  EXPECT_FALSE(Exists(Path("mail/done"))) << "the hand-off ran after an error";
}

INSTANTIATE_TEST_SUITE_P(Table, WineErrorTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class WineErrorReportTest : public WineProgramTest {};

// A source that gives the same error on both builds reads the same in both reports.
TEST_F(WineErrorReportTest, TheReportSaysWhatTheLinuxBuildSays) {
  WriteText(Path("in/b.jpg"), "\xFF\xD8\xFF\xC3\x00\x0B\x08\x00\x10\x00\x10\x01\x01\x11\x00");
  Watch(Path("in/b.jpg"));
  WriteSettings(SettingsText(Path("out"), false));
  WriteWindowsSettings(SettingsText(WinPath("wout"), false));
  const ProcessResult linux = Run({Path("in/b.jpg")});
  const WineRun windows = RunWindows({WinPath("in/b.jpg")});
  ASSERT_EQ(windows.boxes.size(), 1u) << windows.out;
  EXPECT_EQ(windows.boxes[0] + "\n", linux.err);
}

}  // namespace
}  // namespace kobanto::test
