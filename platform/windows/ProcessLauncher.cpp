#include "platform/windows/ProcessLauncher.h"

// windows.h first: shellapi.h relies on its definitions.
#include <windows.h>

#include <shellapi.h>

namespace kobanto::windows {

void ShellExecuteLauncher::Launch(const std::string& program, const std::string& argument) {
  ::ShellExecuteA(nullptr, nullptr, program.c_str(), argument.c_str(), nullptr, SW_SHOW);
}

}  // namespace kobanto::windows
