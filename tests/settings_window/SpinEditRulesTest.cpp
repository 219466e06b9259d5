/*
 * Checks the spin-edit text rules on the width range. WholeNumber accepts only an optional sign
 * and ASCII decimal digits that fit an int. The value, leaving, stepping and text functions limit
 * numbers to the range.
 */
#include "Unit1/SpinEditRules.h"

#include <gtest/gtest.h>

namespace kobanto {
namespace {

// Width box limits, minimum 30 and maximum 1600.
constexpr SpinRange kWidthRange{30, 1600};

TEST(SpinEditTest, ReadsDecimalDigitsWithAnOptionalSignAsAWholeNumber) {
  const struct {
    const char* text;
    std::optional<int> number;
  } cases[] = {
      {"480", 480}, {"+40", 40}, {"-5", -5},           {"0030", 30},        {"0", 0},
      {"", {}},     {"1.5", {}}, {" 48", {}},          {"48 ", {}},         {"-", {}},
      {"+-4", {}},  {"4a", {}},  {"\xEF\xBC\x94", {}}, {"99999999999", {}}, {"0x4B", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(WholeNumber(c.text), c.number) << c.text;
}

// The value, the text leaving the box leaves, and the texts one step up and one step down.
TEST(SpinEditTest, ValueLeavingAndSteppingFollowTheText) {
  // A number outside the range takes its nearest limit both on leaving and on either step: "5000"
  // steps down to "1600", not "1599". A non-number counts as the minimum but keeps its own text on
  // leaving: "1.5" has value 30, steps up to "31" and down to "30". A leaving of nullopt means the
  // text is left as it is.
  const struct {
    const char* text;
    int value;
    std::optional<std::string> leaving;
    std::string up, down;
  } cases[] = {
      {"480", 480, {}, "481", "479"}, {"5000", 5000, "1600", "1600", "1600"},
      {"-5", -5, "30", "30", "30"},   {"1.5", 30, {}, "31", "30"},
      {"", 30, {}, "31", "30"},       {"1600", 1600, {}, "1600", "1599"},
      {"30", 30, {}, "31", "30"},     {"2147483647", 2147483647, "1600", "1600", "1600"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SpinValue(c.text, kWidthRange), c.value);
    EXPECT_EQ(TextOnLeaving(c.text, kWidthRange), c.leaving);
    EXPECT_EQ(SteppedText(c.text, 1, kWidthRange), c.up);
    EXPECT_EQ(SteppedText(c.text, -1, kWidthRange), c.down);
  }
  EXPECT_EQ(SpinText(5000, kWidthRange), "1600");
  EXPECT_EQ(SpinText(-3, kWidthRange), "30");
}

}  // namespace
}  // namespace kobanto
