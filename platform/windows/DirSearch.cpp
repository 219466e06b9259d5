#include "platform/windows/DirSearch.h"

#include <windows.h>

#include "platform/windows/UniqueHandle.h"

namespace kobanto::windows {
namespace {

// The entry a search for exactly path finds. "*" and "?" never occur as the second byte of a
// double-byte character, so a plain byte search finds them.
std::optional<WIN32_FIND_DATAA> Search(const std::string& path) {
  if (path.empty() || path.find_first_of("*?") != std::string::npos ||
      path.find('\0') != std::string::npos) {
    return std::nullopt;
  }
  WIN32_FIND_DATAA found{};
  const UniqueFindHandle search(::FindFirstFileA(path.c_str(), &found));
  if (!search.Valid()) return std::nullopt;
  return found;
}

}  // namespace

bool Win32DirSearch::NamesExistingFile(const std::string& path) const {
  const auto found = Search(path);
  return found && !(found->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<std::string> Win32DirSearch::Find(const std::string& path) const {
  const auto found = Search(path);
  if (!found) return std::nullopt;
  return std::string(found->cFileName);
}

}  // namespace kobanto::windows
