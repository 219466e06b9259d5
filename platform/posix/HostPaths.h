#pragma once

#include <optional>
#include <string>

namespace kobanto::posix {

// The part of path up to and including its last "/" (empty when it has none).
std::string FolderOf(const std::string& path);

// The target of the symbolic link at path, as stored in the link, or nothing when path is not a
// link or cannot be read.
std::optional<std::string> ReadLink(const std::string& path);

}  // namespace kobanto::posix
