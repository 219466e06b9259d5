#include "companion/windows/MessageBoxNotice.h"

#include <windows.h>

#include "companion/NoticeText.h"

namespace kobanto::companion {
namespace {

std::wstring Wide(const std::string& utf8) {
  const int size =
      ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
  return wide;
}

}  // namespace

// The box is shown through the wide-character function, so our Japanese text reads right on a
// Windows of any language; the paths themselves never appear in it.
void MessageBoxNotice::Show(const std::string& text) {
  ::MessageBoxW(nullptr, Wide(text).c_str(), Wide(std::string(kNoticeCaption)).c_str(),
                MB_OK | MB_ICONWARNING | MB_SETFOREGROUND | MB_TASKMODAL);
}

}  // namespace kobanto::companion
