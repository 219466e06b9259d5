#pragma once

#include "platform/Application.h"

namespace kobanto::win32 {

// The thread's Windows message queue as the program's message loop: GetMessage and
// DispatchMessage until WM_QUIT, whose status PostQuitMessage queued behind what was waiting.
class Win32MessageLoop : public MessageLoop {
 public:
  int Run() override;
  void PostQuit(int status) override;
};

}  // namespace kobanto::win32
