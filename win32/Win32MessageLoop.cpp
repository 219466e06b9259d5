#include "win32/Win32MessageLoop.h"

#include <windows.h>

namespace kobanto::win32 {

int Win32MessageLoop::Run() {
  MSG message{};
  while (::GetMessageA(&message, nullptr, 0, 0) > 0) {
    // Tab, the arrow keys and the other dialog keys move between the controls of a window.
    HWND top = ::GetAncestor(message.hwnd, GA_ROOT);
    if (top && ::IsDialogMessageA(top, &message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageA(&message);
  }
  return static_cast<int>(message.wParam);
}

void Win32MessageLoop::PostQuit(int status) { ::PostQuitMessage(status); }

}  // namespace kobanto::win32
