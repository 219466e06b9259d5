#pragma once

#include <optional>
#include <string>
#include <string_view>

// The rules of a spin edit, the number box with up and down buttons whose text is the truth: any
// text of up to kSpinEditMaxChars characters may stand in it, and its value is that text read as
// a whole number.
namespace kobanto {

inline constexpr int kSpinEditMaxChars = 4;

// A number control's range: 0 to 100 until its form sets the range of the setting it shows.
struct SpinRange {
  int minimum = 0;
  int maximum = 100;
};

// The text read as a whole number (decimal digits after an optional "+" or "-", nothing else, in
// the range of int), or nothing when it is not one.
std::optional<int> WholeNumber(std::string_view text);

// value limited to the range.
int Limited(long long value, SpinRange range);

// The box's value: the text as a whole number, not limited to the range, or the minimum when the
// text is not a number.
int SpinValue(std::string_view text, SpinRange range);

// The text that setting the value from code writes: the value limited to the range.
std::string SpinText(long long value, SpinRange range);

// What leaving the box does to its text: a number outside the range becomes the nearest bound;
// any other text stays as it is (nothing).
std::optional<std::string> TextOnLeaving(std::string_view text, SpinRange range);

// The text after the up or down button or arrow key: the value moved by steps within the range.
std::string SteppedText(std::string_view text, int steps, SpinRange range);

}  // namespace kobanto
