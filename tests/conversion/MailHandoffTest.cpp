/*
 * Checks the attachment text handed to the companion program, using one table for both directions.
 * BuildAttachmentString joins a list into comma-separated text, and SplitAttachmentString turns
 * that text back into the list, minus its empty entries. As the table shows, an entry is quoted
 * when it holds a comma, a quote, a tab, a newline or another control byte below 0x20, or when it
 * has a leading or trailing space; a lone empty entry is also quoted. DEL is not quoted, and
 * quotes inside an entry are doubled. The last test checks that MailHandoff launches the companion
 * exactly once with the built text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Unit2/MailHandoff.h"
#include "companion/AttachmentSplit.h"
#include "tests/support/Fakes.h"

namespace kobanto {
namespace {

using List = std::vector<std::string>;

struct HandoffCase {
  List list;
  std::string text;
};

// Failing parameterised cases are printed by their text alone, found by gtest through
// argument-dependent lookup.
void PrintTo(const HandoffCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.text); }

// One table for both directions: the program builds the text, the companion splits it back.
const HandoffCase kCases[] = {
    {{"C:\\windows\\temp\\S_a.jpg"}, "C:\\windows\\temp\\S_a.jpg"},
    {{"C:\\windows\\temp\\S_a.jpg", "C:\\My Documents\\memo.doc"},
     "C:\\windows\\temp\\S_a.jpg,\"C:\\My Documents\\memo.doc\""},
    {{"a", "", "b"}, "a,,b"},
    {{""}, "\"\""},
    {{"", ""}, ","},
    {{"", "a"}, ",a"},
    {{"a", ""}, "a,"},
    {{"/tmp/a,b/x.jpg"}, "\"/tmp/a,b/x.jpg\""},
    {{" lead.jpg", "trail.jpg "}, "\" lead.jpg\",\"trail.jpg \""},
    {{"say \"hi\".txt"}, "\"say \"\"hi\"\".txt\""},
    {{"\"\""}, "\"\"\"\"\"\""},
    {{"a\tb", "a\nb", "\x01",
      "a\x7f"
      "b"},
     "\"a\tb\",\"a\nb\",\"\x01\",a\x7f"
     "b"},
    // Japanese names are written byte for byte, in UTF-8 and in code page 932 alike.
    {{"/写真/縮小.jpg", "C:\\\x95\x5c\\a.jpg"}, "/写真/縮小.jpg,C:\\\x95\x5c\\a.jpg"},
};

class AttachmentString : public ::testing::TestWithParam<HandoffCase> {};

TEST_P(AttachmentString, BuildsTheParameterString) {
  EXPECT_EQ(BuildAttachmentString(GetParam().list), GetParam().text);
}

// Empty entries cannot survive a split, so they are dropped from the expectation: "a,,b" gives
// {"a", "b"}, and "\"\"" gives nothing.
TEST_P(AttachmentString, SplitsBackIntoTheNonEmptyEntries) {
  List expected;
  for (const std::string& entry : GetParam().list) {
    if (!entry.empty()) expected.push_back(entry);
  }
  EXPECT_EQ(SplitAttachmentString(GetParam().text), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, AttachmentString, ::testing::ValuesIn(kCases));

// An unclosed quote runs to the end of the text. Text after a closing quote is joined to the same
// entry, so "\"a\"b" gives "ab". A quote inside an unquoted entry is kept as it is.
TEST(AttachmentSplit, ToleratesTextNoBuilderWrites) {
  EXPECT_EQ(SplitAttachmentString(""), List{});
  EXPECT_EQ(SplitAttachmentString("\"open to the end"), List{"open to the end"});
  EXPECT_EQ(SplitAttachmentString("\"a\"b,c"), (List{"ab", "c"}));
  EXPECT_EQ(SplitAttachmentString("a\"b"), List{"a\"b"});
}

// The folder already ends in "/", so the program path is the folder with "SendTo.exe" appended.
// Only the third entry is quoted, because it holds a space.
TEST(MailHandoffTest, StartsTheCompanionInTheExecutableFolderOnce) {
  test::RecordingLauncher launcher;
  MailHandoff({"/out/S_a.jpg", "/out/S_b.jpg", "/docs/memo 1.doc"}, "/opt/kobanto/", launcher);
  ASSERT_EQ(launcher.launches.size(), 1u);
  EXPECT_EQ(launcher.launches[0].program, "/opt/kobanto/SendTo.exe");
  EXPECT_EQ(launcher.launches[0].argument, "/out/S_a.jpg,/out/S_b.jpg,\"/docs/memo 1.doc\"");
}

}  // namespace
}  // namespace kobanto
