#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace kobanto::win32 {

// The controls hold their texts in UTF-16, so that the folder edit can show any folder the shell
// gives; the window logic sees host text (the ANSI code page).

// The control's text as UTF-16.
std::wstring WindowTextW(HWND window);

// The control's text as host text, or nothing when the ANSI code page cannot hold it exactly.
std::optional<std::string> WindowHostText(HWND window);

// The control's text as host text with "?" for every character the ANSI code page cannot hold.
std::string WindowHostTextLossy(HWND window);

// Sets the control's text from host text.
void SetWindowHostText(HWND window, const std::string& text);

// text (UTF-16) as host text with "?" for every character the ANSI code page cannot hold.
std::string LossyHostText(const std::wstring& text);

// host text as UTF-16 (bytes that are no text of the ANSI code page as U+FFFD).
std::wstring WideFromHost(const std::string& text);

}  // namespace kobanto::win32
