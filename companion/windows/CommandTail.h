#pragma once

#include <string_view>

namespace kobanto::companion {

// The parameters of a Windows command line, exactly as the starting program passed them:
// everything after the program's own name (a quoted name runs to its closing quote, an unquoted
// one to the first blank) and the blanks that follow it, without trailing blanks. Kobanto starts
// the companion with the attachment string as the whole parameter text, so this is that string.
std::string_view CommandTail(std::string_view commandLine);

}  // namespace kobanto::companion
