// The program's arguments read from the ANSI command line and checked against the wide one it
// was started with: an argument the ANSI code page (932) cannot hold exactly is marked with its
// true name, one it holds is not, and a best-fit letter that split the ANSI line differently
// ends the arguments at the first such argument.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/windows/WideCommandLine.h"

namespace kobanto::windows {
namespace {

struct WideCase {
  const char* name;
  std::string ansi;
  std::wstring wide;
  std::vector<std::string> params;
  std::vector<std::optional<std::string>> marks;  // the true name of each, or nothing
};

void PrintTo(const WideCase& c, std::ostream* os) { *os << c.name; }

const WideCase kCases[] = {
    {"Ascii",
     "k.exe a.jpg \"b c.jpg\"",
     L"k.exe a.jpg \"b c.jpg\"",
     {"a.jpg", "b c.jpg"},
     {std::nullopt, std::nullopt}},
    {"JapaneseIsHeld", "k.exe \x95\x5c.jpg", L"k.exe \u8868.jpg", {"\x95\x5c.jpg"}, {std::nullopt}},
    {"AccentIsMarked",
     "k.exe a.jpg \"C:\\cafe.jpg\" b.jpg",
     L"k.exe a.jpg \"C:\\caf\u00e9.jpg\" b.jpg",
     {"a.jpg", "C:\\cafe.jpg", "b.jpg"},
     {std::nullopt, "C:\\caf\u00e9.jpg", std::nullopt}},
    {"HangulAndEmojiAreMarked",
     "k.exe ??.jpg ??.jpg",
     L"k.exe \uC0AC\uC9C4.jpg \U0001F4F7.jpg",
     {"??.jpg", "??.jpg"},
     {"\uC0AC\uC9C4.jpg", "\U0001F4F7.jpg"}},
    // An en space that became a blank in the ANSI line: the arguments after it cannot be paired.
    {"BestFitBlankEndsTheArguments",
     "k.exe a.jpg x y.jpg z.jpg",
     L"k.exe a.jpg x\u2002y.jpg z.jpg",
     {"a.jpg", "x?y.jpg"},
     {std::nullopt, "x\u2002y.jpg"}},
};

class WideCommandLineTest : public testing::TestWithParam<WideCase> {};

TEST_P(WideCommandLineTest, MarksWhatTheAnsiCodePageCannotHold) {
  const WideCase& c = GetParam();
  const CommandLine line = ReadCommandLine(c.ansi, c.wide);
  ASSERT_EQ(line.ParamCount(), static_cast<int>(c.params.size()));
  for (int i = 1; i <= line.ParamCount(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(line.ParamStr(i), c.params[static_cast<std::size_t>(i - 1)]);
    EXPECT_EQ(line.UnholdableName(i), c.marks[static_cast<std::size_t>(i - 1)]);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, WideCommandLineTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kobanto::windows
