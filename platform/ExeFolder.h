#pragma once

#include <string>

namespace kobanto {

// The full path of the running program as the system reports it for the running module.
std::string ExecutablePath();

// The folder of the running program, ending in its separator. The settings file and the mail
// companion are looked up there, so a build folder or an unpacked copy is a self-contained
// installation.
std::string ExecutableFolder();

}  // namespace kobanto
