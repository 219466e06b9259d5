#include "companion/windows/MessageBoxNotice.h"

#include <windows.h>

#include "companion/NoticeText.h"
#include "companion/windows/WideText.h"

namespace kobanto::companion {

// The box is shown through the wide-character function, so our Japanese text reads right on a
// Windows of any language; the paths themselves never appear in it.
void MessageBoxNotice::Show(const std::string& text) {
  ::MessageBoxW(nullptr, WideFrom(CP_UTF8, text).c_str(), WideFrom(CP_UTF8, kNoticeCaption).c_str(),
                MB_OK | MB_ICONWARNING | MB_SETFOREGROUND | MB_TASKMODAL);
}

}  // namespace kobanto::companion
