/*
 * Checks and repairs UTF-8 byte strings by walking them one sequence at a time. SequenceLength
 * measures the well-formed sequence at the front of the text. IsValidUtf8 stops at the first bad
 * one, while WithReplacementCharacters puts U+FFFD in place of each bad byte and tries again one
 * byte later.
 */
#include "companion/Utf8Names.h"

namespace kobanto::companion {
namespace {

// U+FFFD, the replacement character, in its three-byte UTF-8 form.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 sequence at the start of text, or 0 when there is none.
std::size_t SequenceLength(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // The bounds check makes a sequence cut short by the end of the text count as malformed instead
  // of reading past it.
  const auto isTrail = [&](std::size_t i) { return i < text.size() && (byte(i) & 0xC0) == 0x80; };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  // Lead bytes 0xC0 and 0xC1 are left out because they could only start overlong two-byte forms.
  if (lead >= 0xC2 && lead <= 0xDF) return isTrail(1) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    if (!isTrail(1) || !isTrail(2)) return 0;
    if (lead == 0xE0 && byte(1) < 0xA0) return 0;   // overlong
    if (lead == 0xED && byte(1) >= 0xA0) return 0;  // surrogate
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    if (!isTrail(1) || !isTrail(2) || !isTrail(3)) return 0;
    if (lead == 0xF0 && byte(1) < 0x90) return 0;   // overlong
    if (lead == 0xF4 && byte(1) >= 0x90) return 0;  // past U+10FFFF
    return 4;
  }
  return 0;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  while (!text.empty()) {
    const std::size_t length = SequenceLength(text);
    if (length == 0) return false;
    text.remove_prefix(length);
  }
  return true;
}

std::string WithReplacementCharacters(std::string_view text) {
  std::string result;
  while (!text.empty()) {
    const std::size_t length = SequenceLength(text);
    if (length == 0) {
      result += kReplacement;
      // Dropping only one byte keeps a valid sequence that follows a stray byte: E2 41 becomes
      // U+FFFD then "A".
      text.remove_prefix(1);
    } else {
      result += text.substr(0, length);
      text.remove_prefix(length);
    }
  }
  return result;
}

}  // namespace kobanto::companion
