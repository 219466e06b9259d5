#pragma once

#include <string_view>

#include "platform/CommandLine.h"

namespace kobanto::windows {

// The program's arguments as the A functions give them (ansiLine, from GetCommandLineA: host
// text), checked against the command line the program was really started with (wideLine, from
// GetCommandLineW; Explorer starts programs with a Unicode command line). Both are split by the
// same reader rules. An argument whose UTF-16 form does not come back unchanged from the ANSI code
// page (WC_NO_BEST_FIT_CHARS) is marked unholdable with its true name (CommandLine), so that the
// batch refuses it instead of opening whatever file its best-fit or "?" spelling names. When a
// best-fit character made the A line split differently (a look-alike of a quote or a blank), the
// arguments end with the first unholdable one, since those after it cannot be paired.
CommandLine ReadCommandLine(std::string_view ansiLine, std::wstring_view wideLine);

}  // namespace kobanto::windows
