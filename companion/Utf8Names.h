#pragma once

#include <string>
#include <string_view>

namespace kobanto::companion {

// Whether text is well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool IsValidUtf8(std::string_view text);

// text with every byte that is not part of a well-formed UTF-8 sequence replaced by U+FFFD, the
// way file managers show such a name.
std::string WithReplacementCharacters(std::string_view text);

}  // namespace kobanto::companion
