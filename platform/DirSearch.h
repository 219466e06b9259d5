#pragma once

#include <optional>
#include <string>

namespace kobanto {

// The file system as the long-name conversion asks it: whether a path names a file, and how the
// last component of a path is spelled in its folder.
class DirSearch {
 public:
  virtual ~DirSearch() = default;

  // The path the conversion starts from for an argument: made absolute where the host resolves a
  // relative argument itself, as given otherwise.
  virtual std::string StartingPath(const std::string& argument) const { return argument; }
  // Whether path names an existing entry that is not a folder.
  virtual bool NamesExistingFile(const std::string& path) const = 0;
  // Searches for exactly this path: the name of the entry found, as stored in its folder, or
  // nothing. Hidden entries are found like any other.
  virtual std::optional<std::string> Find(const std::string& path) const = 0;
};

}  // namespace kobanto
