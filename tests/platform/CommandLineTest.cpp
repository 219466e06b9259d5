#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CommandLine.h"
#include "platform/ExeFolder.h"

namespace kobanto {
namespace {

using Args = std::vector<std::string>;

const std::string kHyo = "\x95\x5c";                   // 表
const std::string kSoft = "\x83\x5c\x83\x74\x83\x67";  // ソフト

struct LineCase {
  std::string line;
  Args expected;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.line); }

class WindowsCommandLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(WindowsCommandLine, SplitsLikeTheWindowsReader) {
  EXPECT_EQ(ReadWindowsCommandLine(GetParam().line), GetParam().expected);
}

// Each byte as one wide code unit: the wide reader must split the same line the same way.
std::wstring Wide(const std::string& bytes) {
  std::wstring wide;
  for (char c : bytes) wide += static_cast<wchar_t>(static_cast<unsigned char>(c));
  return wide;
}

TEST_P(WindowsCommandLine, SplitsAWideLineByTheSameRules) {
  std::vector<std::wstring> expected;
  for (const std::string& argument : GetParam().expected) expected.push_back(Wide(argument));
  EXPECT_EQ(ReadWindowsCommandLine(std::wstring_view(Wide(GetParam().line))), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WindowsCommandLine,
    ::testing::Values(LineCase{"kobanto.exe", {}}, LineCase{"", {}},
                      LineCase{"kobanto.exe \"\"", {}}, LineCase{"kobanto.exe \"\" \"\"\t\"\"", {}},
                      LineCase{"\"C:\\Program Files\\kobanto.exe\" \"C:\\My Documents\\a.jpg\"",
                               {"C:\\My Documents\\a.jpg"}},
                      LineCase{"kobanto.exe C:\\My Documents\\a.jpg",
                               {"C:\\My", "Documents\\a.jpg"}},
                      LineCase{"kobanto.exe a\"b c\"d", {"ab cd"}},
                      LineCase{"kobanto.exe a\"\"b", {"ab"}},
                      LineCase{"kobanto.exe \"\" a \"\"\"\" b", {"a", "b"}},
                      LineCase{"  kobanto.exe   a\x01"
                               "b\x1f"
                               "c\r\nd  ",
                               {"a", "b", "c", "d"}},
                      LineCase{"kobanto.exe \"open to the end", {"open to the end"}},
                      LineCase{"kobanto.exe -style -reverse", {"-style", "-reverse"}},
                      LineCase{"\"\" kobanto.exe a", {"a"}},
                      // Double-byte characters pass unchanged, even with a trail byte that is "\".
                      LineCase{"kobanto.exe C:\\" + kHyo + "\\a.jpg \"C:\\" + kSoft + "\\b c.jpg\"",
                               {"C:\\" + kHyo + "\\a.jpg", "C:\\" + kSoft + "\\b c.jpg"}},
                      LineCase{std::string("kobanto.exe a\0b", 15), {"a"}}));

TEST(WindowsCommandLineLimit, ALongerArgumentKeepsItsFirst4096Bytes) {
  std::string exact(kMaxArgumentBytes, 'x');
  std::string longer = std::string(kMaxArgumentBytes, 'y') + "zzz";
  Args args = ReadWindowsCommandLine("k.exe " + exact + " \"" + longer + "\" next");
  EXPECT_EQ(args, (Args{exact, std::string(kMaxArgumentBytes, 'y'), "next"}));
}

TEST(WindowsCommandLineWide, CodeUnitsAboveAsciiAreOrdinary) {
  EXPECT_EQ(
      ReadWindowsCommandLine(std::wstring_view(L"k.exe \"C:\\caf\u00e9 \U0001F4F7.jpg\" \uD55C")),
      (std::vector<std::wstring>{L"C:\\caf\u00e9 \U0001F4F7.jpg", L"\uD55C"}));
}

TEST(CommandLineMarks, AnUnholdableArgumentKeepsItsHostSpellingAndItsTrueName) {
  CommandLine line = CommandLine::FromWindows("k.exe cafe.jpg b.jpg");
  line.MarkUnholdable(1, "café.jpg");
  line.MarkUnholdable(3, "out of range");
  EXPECT_EQ(line.ParamStr(1), "cafe.jpg");
  EXPECT_EQ(line.UnholdableName(1), std::optional<std::string>("café.jpg"));
  EXPECT_EQ(line.UnholdableName(2), std::nullopt);
  EXPECT_EQ(line.UnholdableName(3), std::nullopt);
}

TEST(CommandLineFromArgv, SkipsEmptyArgumentsAndCopiesTheRest) {
  std::string name = "kobanto", empty, style = "-style", spaced = "a b.jpg";
  char* argv[] = {name.data(), empty.data(), style.data(), spaced.data(), empty.data(), nullptr};
  CommandLine line = CommandLine::FromArgv(5, argv);
  spaced[0] = 'X';  // the arguments were copied
  EXPECT_EQ(line.ParamCount(), 2);
  EXPECT_EQ(line.ParamStr(1), "-style");
  EXPECT_EQ(line.ParamStr(2), "a b.jpg");
  EXPECT_EQ(line.ParamStr(3), "");
  EXPECT_EQ(line.ParamStr(-1), "");
  EXPECT_EQ(line.ParamStr(0), ExecutablePath());
  EXPECT_FALSE(line.ParamStr(0).empty());
}

TEST(CommandLineFromWindows, CountsTheArgumentsAfterTheProgramName) {
  CommandLine line = CommandLine::FromWindows("\"C:\\k\\kobanto.exe\" \"\" a.jpg");
  EXPECT_EQ(line.ParamCount(), 1);
  EXPECT_EQ(line.ParamStr(1), "a.jpg");
  EXPECT_EQ(line.ParamStr(0), ExecutablePath());
  EXPECT_EQ(CommandLine::FromWindows("kobanto.exe \"\" \"\"").ParamCount(), 0);
}

}  // namespace
}  // namespace kobanto
