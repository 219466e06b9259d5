/*
 * Finds the running program's path and folder on POSIX hosts through the /proc/self/exe link.
 */
#include "platform/ExeFolder.h"

#include "platform/posix/HostPaths.h"

namespace kobanto {

// Empty text when the link cannot be read.
std::string ExecutablePath() { return posix::ReadLink("/proc/self/exe").value_or(""); }

std::string ExecutableFolder() { return posix::FolderOf(ExecutablePath()); }

}  // namespace kobanto
