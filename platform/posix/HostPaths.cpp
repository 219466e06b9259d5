/*
 * Splits a path at its last slash and reads symbolic link targets.
 */
#include "platform/posix/HostPaths.h"

#include <unistd.h>

namespace kobanto::posix {

std::string FolderOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::optional<std::string> ReadLink(const std::string& path) {
  std::string buffer(256, '\0');
  for (;;) {
    ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (n < 0) return std::nullopt;
    if (static_cast<std::size_t>(n) < buffer.size()) return buffer.substr(0, n);
    // readlink does not say whether a full buffer was truncated, so the buffer doubles and the
    // read is retried.
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace kobanto::posix
