/*
 * Checks ParseNumber against a table of texts: a decimal with an optional sign, or hex after "0x",
 * "x" or "$" in either case; every other text gives nullopt. The other nullopt rows are out of
 * range, have blanks or a suffix, put a sign before hex, are empty, or are a prefix alone.
 */
#include "settings/NumberText.h"

#include <gtest/gtest.h>

#include <climits>

namespace kobanto::settings {
namespace {

TEST(NumberTextTest, ParsesNumbers) {
  struct Case {
    std::string_view text;
    std::optional<std::int32_t> value;
  };
  // Hex gives the 32-bit pattern, so "$FFFFFFFF" is -1 and "$80000000" is INT_MIN. A decimal one
  // past INT_MAX or INT_MIN fails, and leading zeros add nothing toward the limit.
  const Case kCases[] = {
      {"030", 30},
      {"0x4B", 75},
      {"0X4b", 75},
      {"$FFFFFFFF", -1},
      {"$80000000", INT_MIN},
      {"x10", 16},
      {"X10", 16},
      {"0x000000001", 1},
      {"+5", 5},
      {"-1", -1},
      {"-0", 0},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"000000000000000000002", 2},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"0x100000000", std::nullopt},
      {"75%", std::nullopt},
      {"7 5", std::nullopt},
      {" 5", std::nullopt},
      {"True", std::nullopt},
      {"yes", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"$", std::nullopt},
      {"0x", std::nullopt},
      {"-0x10", std::nullopt},
      {"+$10", std::nullopt},
      {"0xG", std::nullopt},
      {"1e3", std::nullopt},
      {"\x82\x50", std::nullopt},  // the full-width digit 1
  };
  for (const auto& [text, value] : kCases) EXPECT_EQ(ParseNumber(text), value) << text;
}

}  // namespace
}  // namespace kobanto::settings
