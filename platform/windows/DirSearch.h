#pragma once

#include <optional>
#include <string>

#include "platform/DirSearch.h"

namespace kobanto::windows {

// The file system through FindFirstFileA: a path names an existing file when the search finds an
// entry that is not a folder, and the entry found gives the component's long name as stored
// (never its 8.3 alias). Hidden and system entries are found like any other. A path holding a
// wildcard ("*" or "?") names no file: no file can have such a name, and a search for it would
// find other files.
class Win32DirSearch final : public DirSearch {
 public:
  bool NamesExistingFile(const std::string& path) const override;
  std::optional<std::string> Find(const std::string& path) const override;
};

}  // namespace kobanto::windows
