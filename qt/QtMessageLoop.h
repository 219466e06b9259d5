#pragma once

#include "platform/Application.h"

namespace kobanto::qt {

// Qt's event loop as the program's message loop. The quit request is a queued exit, so that it is
// taken once the loop runs; exit rather than quit, because Qt's quit first sends every window a
// close event, which would run close handlers again as the program ends.
class QtMessageLoop : public MessageLoop {
 public:
  int Run() override;
  void PostQuit(int status) override;
};

}  // namespace kobanto::qt
