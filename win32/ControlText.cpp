#include "win32/ControlText.h"

#include <climits>

#include "platform/windows/AnsiText.h"

namespace kobanto::win32 {

std::wstring WindowTextW(HWND window) {
  const int length = ::GetWindowTextLengthW(window);
  if (length <= 0) return std::wstring();
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = ::GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  return text;
}

std::optional<std::string> WindowHostText(HWND window) {
  return windows::Narrow(WindowTextW(window), windows::AnsiCodePage());
}

std::string WindowHostTextLossy(HWND window) { return LossyHostText(WindowTextW(window)); }

std::string LossyHostText(const std::wstring& text) {
  // The conversion counts in int, and a character may take two bytes of the code page.
  if (text.empty() || text.size() > INT_MAX / 2) return std::string();
  const UINT codePage = windows::AnsiCodePage();
  const int size = static_cast<int>(text.size());
  const int length = ::WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.data(), size,
                                           nullptr, 0, "?", nullptr);
  if (length <= 0) return std::string();
  std::string narrow(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.data(), size, narrow.data(), length,
                        "?", nullptr);
  return narrow;
}

std::wstring WideFromHost(const std::string& text) {
  if (auto wide = windows::Widen(text, windows::AnsiCodePage())) return *wide;
  // Bytes that are no text of the code page: converted without the error check, so that the rest
  // of the text still shows.
  if (text.size() > INT_MAX) return std::wstring();  // the conversion counts in int
  const int size = static_cast<int>(text.size());
  const int length =
      ::MultiByteToWideChar(windows::AnsiCodePage(), 0, text.data(), size, nullptr, 0);
  if (length <= 0) return std::wstring();
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(windows::AnsiCodePage(), 0, text.data(), size, wide.data(), length);
  return wide;
}

void SetWindowHostText(HWND window, const std::string& text) {
  ::SetWindowTextW(window, WideFromHost(text).c_str());
}

}  // namespace kobanto::win32
