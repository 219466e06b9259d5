/*
 * Converts between a code page's bytes and UTF-16 through the system conversion calls, each in two
 * passes: the first call measures the result and the second fills a buffer of that length. Both
 * refuse input they cannot convert exactly rather than give a partial or substituted result.
 */
#include "platform/windows/AnsiText.h"

#include <climits>

namespace kobanto::windows {

std::optional<std::wstring> Widen(std::string_view text, UINT from) {
  if (text.empty()) return std::wstring();
  // The system calls take an int length, so longer text cannot be passed at all.
  if (text.size() > INT_MAX) return std::nullopt;
  const int size = static_cast<int>(text.size());
  const int length =
      ::MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
  // With MB_ERR_INVALID_CHARS an undefined byte sequence makes the call return 0, which becomes
  // nothing.
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), length);
  return wide;
}

std::optional<std::string> Narrow(std::wstring_view text, UINT to) {
  if (text.empty()) return std::string();
  if (text.size() > INT_MAX) return std::nullopt;
  const int size = static_cast<int>(text.size());
  // UTF-8 takes no flags; for the other code pages, refuse best-fit letters and defaults.
  const DWORD flags = to == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL usedDefault = FALSE;
  // No pointer is given for UTF-8, so usedDefault stays FALSE there and only other code pages can
  // reject below.
  BOOL* usedDefaultOut = to == CP_UTF8 ? nullptr : &usedDefault;
  const int length =
      ::WideCharToMultiByte(to, flags, text.data(), size, nullptr, 0, nullptr, usedDefaultOut);
  if (length <= 0 || usedDefault) return std::nullopt;
  std::string narrow(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(to, flags, text.data(), size, narrow.data(), length, nullptr,
                        usedDefaultOut);
  // The filling pass reports a default again and is checked like the measuring pass.
  if (usedDefault) return std::nullopt;
  return narrow;
}

UINT AnsiCodePage() { return ::GetACP(); }

}  // namespace kobanto::windows
