// The error report's text as the message box shows it: long runs without a blank broken into
// lines the box can show, a text too long for the screen cut in the middle.
#include <gtest/gtest.h>

#include "win32/MessageBoxReport.h"

namespace kobanto::win32 {
namespace {

TEST(ReportLayoutTest, LongRunsAreBrokenAndHugeTextsCutInTheMiddle) {
  const std::wstring run80(80, L'x');
  const std::wstring pair = L"\U0001F4F7";  // two UTF-16 units
  const struct {
    std::wstring text, shown;
  } cases[] = {
      {L"ファイル C:\\a.jpg は開けません.", L"ファイル C:\\a.jpg は開けません."},
      {run80, run80},
      {run80 + L"y", run80 + L"\ny"},
      {run80 + L" " + run80, run80 + L" " + run80},  // a blank starts a new run
      {L"a\nb", L"a\nb"},
      {std::wstring(79, L'x') + pair, std::wstring(79, L'x') + pair},  // the pair stays whole
  };
  for (const auto& c : cases) EXPECT_EQ(ReportLayout(c.text), c.shown);

  std::wstring huge;
  for (int line = 0; line < 100; ++line)
    huge += std::wstring(80, static_cast<wchar_t>(L'A' + line % 26));
  const std::wstring shown = ReportLayout(huge);
  std::size_t lines = 1;
  for (wchar_t c : shown) lines += c == L'\n';
  EXPECT_EQ(lines, kReportMaxLines);
  EXPECT_EQ(shown.substr(0, 80), std::wstring(80, L'A'));
  EXPECT_NE(shown.find(L"\n\u2026\n"), std::wstring::npos);
  EXPECT_EQ(shown.substr(shown.size() - 80), huge.substr(huge.size() - 80));
}

}  // namespace
}  // namespace kobanto::win32
