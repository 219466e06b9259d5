/*
 * Picks the temporary folder and a list of save-folder candidates from the environment and the
 * desktop's user-dirs.dirs, with fixed fallbacks. Each folder comes back without trailing slashes,
 * so "/name" can be appended.
 */
#include "platform/KnownFolders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>

namespace kobanto {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::string WithoutTrailingSlashes(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string HomeFolder() {
  const std::string home = Environment("HOME");
  // An unset or empty HOME falls back to the root folder.
  return home.empty() ? "/" : WithoutTrailingSlashes(home);
}

// The documents folder named in the desktop's user-dirs.dirs (a line XDG_DOCUMENTS_DIR="..."),
// with a leading $HOME replaced by the home folder.
std::optional<std::string> UserDirsDocuments() {
  std::string config = Environment("XDG_CONFIG_HOME");
  if (config.empty()) config = HomeFolder() + "/.config";
  std::ifstream file(config + "/user-dirs.dirs");
  constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=";
  // A missing file leaves the stream failed, so the loop ends at once.
  for (std::string line; std::getline(file, line);) {
    if (!line.starts_with(kKey)) continue;
    std::string value = line.substr(kKey.size());
    if (value.size() > 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    // With HOME=/home/a, "$HOME/Docs" becomes "/home/a/Docs"; substr(5) skips the five characters
    // of "$HOME".
    if (value.starts_with("$HOME")) value = HomeFolder() + value.substr(5);
    if (!value.empty()) return WithoutTrailingSlashes(value);
  }
  return std::nullopt;
}

}  // namespace

std::string TemporaryFolder() {
  std::error_code error;
  std::string folder = std::filesystem::temp_directory_path(error).string();
  // A failing or empty answer from the library falls back to /tmp.
  if (error || folder.empty()) folder = "/tmp";
  return WithoutTrailingSlashes(folder);
}

std::vector<std::string> SaveFolderCandidates() {
  std::string temporary = Environment("TMPDIR");
  if (temporary.empty()) temporary = "/tmp";
  return {
      UserDirsDocuments().value_or(HomeFolder() + "/Documents"),
      HomeFolder(),
      WithoutTrailingSlashes(temporary),
      "/tmp",
  };
}

}  // namespace kobanto
