/*
 * Converts between byte strings and UTF-16 with the Windows conversion functions in two passes:
 * one to measure the result, one to fill it.
 */
#include "companion/windows/WideText.h"

namespace kobanto::companion {

std::wstring WideFrom(UINT codePage, std::string_view text) {
  const int length = static_cast<int>(text.size());
  // An empty input, or one the conversion rejects, gives size 0 and so an empty string.
  const int size = ::MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(codePage, 0, text.data(), length, wide.data(), size);
  return wide;
}

std::string Utf8From(std::wstring_view wide) {
  const int length = static_cast<int>(wide.size());
  const int size =
      ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, text.data(), size, nullptr, nullptr);
  return text;
}

}  // namespace kobanto::companion
