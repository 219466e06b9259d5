#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <windows.h>

namespace kobanto::windows {

// text in code page from as UTF-16, or nothing when it holds a byte sequence that code page does
// not define.
std::optional<std::wstring> Widen(std::string_view text, UINT from);

// text in code page to, or nothing when a character has no exact equivalent there (no best-fit
// letters, no "?" in its place).
std::optional<std::string> Narrow(std::wstring_view text, UINT to);

// The system's ANSI code page: the one the A functions take and give, 932 on a Japanese Windows.
UINT AnsiCodePage();

}  // namespace kobanto::windows
