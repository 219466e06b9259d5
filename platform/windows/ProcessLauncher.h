#pragma once

#include <string>

#include "platform/ProcessLauncher.h"

namespace kobanto::windows {

// The shell's launch: ShellExecuteA with no owner window, the default action, the program, the
// argument as its parameters, no working folder and show command 5 (SW_SHOW). The program is not
// waited for and the launch's result is not examined.
class ShellExecuteLauncher final : public ProcessLauncher {
 public:
  void Launch(const std::string& program, const std::string& argument) override;
};

}  // namespace kobanto::windows
