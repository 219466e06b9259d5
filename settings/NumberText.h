#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kobanto::settings {

// A number as the settings readers take it: decimal with an optional sign, or hexadecimal after
// "$", "0x", "0X", "x" or "X" (no sign, at most 32 bits, two's complement), the whole text used.
// Nothing for anything else, including empty text and decimals outside 32 bits.
std::optional<std::int32_t> ParseNumber(std::string_view text);

}  // namespace kobanto::settings
