/*
 * Checks when report text gains a closing period and how message templates take a path or a number
 * in place of their placeholder.
 */
#include <gtest/gtest.h>

#include "platform/Errors.h"
#include "platform/ReportText.h"

namespace kobanto {
namespace {

// The cases fit a comparison with '.': 'a', '9' and the Japanese ending gain one, while ' ', '!',
// ')' and ',' sort below it and '.' equals it.
TEST(ReportText, AppendsAPeriodOnlyAfterCharactersThatSortAfterIt) {
  struct Case {
    std::string message, shown;
  } cases[] = {
      {"a", "a."},  {"a.", "a."}, {"a!", "a!"},
      {"a ", "a "}, {"a)", "a)"}, {"a,", "a,"},
      {"9", "9."},  {"", ""},     {"ファイル  は開けません", "ファイル  は開けません."},
  };
  for (const auto& c : cases) EXPECT_EQ(ReportText(c.message), c.shown) << c.message;
}

TEST(MessageText, PutsThePathOrNumberInPlaceOfThePlaceholder) {
  EXPECT_EQ(MessageText(msg::kFileOpen, "/tmp/a b.jpg"), "ファイル /tmp/a b.jpg は開けません");
  EXPECT_EQ(MessageText(msg::kFileOpen, ""), "ファイル  は開けません");
  EXPECT_EQ(MessageText(msg::kJpegError, 52), "JPEG エラー #52");
  EXPECT_EQ(MessageText(msg::kIniWrite, "/x/kobanto.ini"), "/x/kobanto.ini に書き込めません");
}

}  // namespace
}  // namespace kobanto
