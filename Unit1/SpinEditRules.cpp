/*
 * Parses, limits and re-renders the text of a spin edit. WholeNumber reads the text. SpinValue
 * falls back to the range's minimum when the text is not a number. Limited and SpinText clamp a
 * value into the range. TextOnLeaving and SteppedText build on these to give the box's text after
 * focus leaves it or after a step.
 */
#include "Unit1/SpinEditRules.h"

#include <algorithm>
#include <limits>

namespace kobanto {

std::optional<int> WholeNumber(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  long long number = 0;
  // The sum is kept in a long long and checked after each digit, so it stops before it can grow
  // past int. For example, "+07" gives 7, while "12a" and "-" give nothing.
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
    if (number > std::numeric_limits<int>::max()) return std::nullopt;
  }
  return static_cast<int>(negative ? -number : number);
}

int Limited(long long value, SpinRange range) {
  // The upper bound is raised to the minimum, as clamp needs low <= high. With the range {10, 5},
  // the value 7 gives clamp(7, 10, 10) = 10.
  return static_cast<int>(
      std::clamp<long long>(value, range.minimum, std::max(range.minimum, range.maximum)));
}

int SpinValue(std::string_view text, SpinRange range) {
  return WholeNumber(text).value_or(range.minimum);
}

std::string SpinText(long long value, SpinRange range) {
  return std::to_string(Limited(value, range));
}

std::optional<std::string> TextOnLeaving(std::string_view text, SpinRange range) {
  const int value = SpinValue(text, range);
  // Text that is not a number reads as the minimum, which already lies within the range, so it
  // stays untouched. For example, with 0..100, "abc" stays as it is and "150" becomes "100".
  if (Limited(value, range) == value) return std::nullopt;
  return SpinText(value, range);
}

std::string SteppedText(std::string_view text, int steps, SpinRange range) {
  // Widened, so that a step from the largest number never overflows.
  return SpinText(static_cast<long long>(SpinValue(text, range)) + steps, range);
}

}  // namespace kobanto
