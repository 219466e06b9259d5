/*
 * Turns the XDG data folders into a list of applications folders, finds a desktop entry ID's file
 * in them, and reads that file under a size cap. ApplicationFolders gives the search order.
 * FindDesktopFile walks that order front to back and keeps the first folder that holds the ID.
 * FindBelow tries each way the ID's dashes may stand for subfolders. ReadSmallFile then loads the
 * file that was found.
 */
#include "companion/DesktopFiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>

namespace kobanto::companion {
namespace {

// A desktop entry is a few kilobytes; anything far larger is not one.
constexpr std::size_t kMaxEntrySize = 1 << 20;

// True only when stat succeeds and the file type bits equal kind; stat follows symbolic links, so
// a link to a regular file counts as one.
bool Is(const std::string& path, mode_t kind) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

// Tries rest as a file name in folder first, then treats each dash in turn as a folder boundary
// and recurses on the part after it: for "kde4-kmail.desktop" it checks folder/kde4-kmail.desktop,
// then, if folder/kde4 is a folder, kmail.desktop inside it.
std::optional<std::string> FindBelow(const std::string& folder, std::string_view rest) {
  const std::string candidate = folder + "/" + std::string(rest);
  if (Is(candidate, S_IFREG)) return candidate;
  for (std::size_t dash = rest.find('-'); dash != std::string_view::npos;
       dash = rest.find('-', dash + 1)) {
    const std::string sub = folder + "/" + std::string(rest.substr(0, dash));
    if (!Is(sub, S_IFDIR)) continue;
    if (auto found = FindBelow(sub, rest.substr(dash + 1))) return found;
  }
  return std::nullopt;
}

void AddSplit(std::vector<std::string>& folders, const std::string& list) {
  std::size_t start = 0;
  // Empty pieces are skipped, so "a::b" gives a/applications and b/applications; when start
  // reaches the end, find gives npos, end is clamped to size and start moves past it, ending the
  // loop.
  while (start <= list.size()) {
    const std::size_t end = std::min(list.find(':', start), list.size());
    if (end > start) folders.push_back(list.substr(start, end - start) + "/applications");
    start = end + 1;
  }
}

}  // namespace

std::vector<std::string> ApplicationFolders(const std::string& home, const std::string& dataHome,
                                            const std::string& dataDirs) {
  std::vector<std::string> folders;
  if (!dataHome.empty()) {
    folders.push_back(dataHome + "/applications");
  } else if (!home.empty()) {
    folders.push_back(home + "/.local/share/applications");
  }
  AddSplit(folders, dataDirs.empty() ? std::string("/usr/local/share:/usr/share") : dataDirs);
  return folders;
}

std::optional<std::string> FindDesktopFile(std::string_view id,
                                           const std::vector<std::string>& folders) {
  // An ID of 8 bytes is ".desktop" with no name; IDs holding "/" or NUL are refused, so the
  // looked-up path stays a name below each folder.
  if (!id.ends_with(".desktop") || id.size() == 8 || id.find('/') != std::string_view::npos ||
      id.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  for (const std::string& folder : folders) {
    if (auto found = FindBelow(folder, id)) return found;
  }
  return std::nullopt;
}

std::optional<std::string> ReadSmallFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // Asking for one byte more than the cap tells an oversized file apart from one of exactly
  // kMaxEntrySize bytes; a short read at end of file sets only failbit, so just bad() counts as
  // failure.
  std::string text(kMaxEntrySize + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad() || static_cast<std::size_t>(in.gcount()) > kMaxEntrySize) return std::nullopt;
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

}  // namespace kobanto::companion
