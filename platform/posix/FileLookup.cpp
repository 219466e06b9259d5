/*
 * Matches a path's name within its folder without regard to ASCII letter case, trying the
 * lower-cased name first, then each listed match in turn; writes fall back to the lower-cased name
 * when nothing matches.
 */
#include "platform/posix/FileLookup.h"

#include <sys/stat.h>

#include <string_view>

#include "platform/posix/DirSearch.h"
#include "platform/posix/HostPaths.h"

namespace kobanto::posix {
namespace {

std::string LowerAsciiName(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = LowerAscii(c);
  return out;
}

bool IsFile(const std::string& path) {
  struct stat st {};
  // stat follows symbolic links, so a link to a regular file counts.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::optional<std::string> FindSettingsFile(const std::string& path) {
  const std::string folder = FolderOf(path);
  const std::string name = path.substr(folder.size());
  // A path ending in "/" has no name to match.
  if (name.empty()) return std::nullopt;
  const std::string preferred = folder + LowerAsciiName(name);
  if (IsFile(preferred)) return preferred;

  const auto names = NamesIgnoringAsciiCase(folder, name);
  if (!names) {
    // A folder we may enter but not list: only the name as given can still be tried.
    if (IsFile(path)) return path;
    return std::nullopt;
  }
  for (const std::string& entry : *names) {
    if (IsFile(folder + entry)) return folder + entry;
  }
  return std::nullopt;
}

std::string SettingsFileForWriting(const std::string& path) {
  if (auto found = FindSettingsFile(path)) return *found;
  const std::string folder = FolderOf(path);
  // E.g. "cfg/Kobanto.INI" with no match gives "cfg/kobanto.ini".
  return folder + LowerAsciiName(std::string_view(path).substr(folder.size()));
}

}  // namespace kobanto::posix
