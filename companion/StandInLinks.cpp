#include "companion/StandInLinks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "companion/Utf8Names.h"

namespace kobanto::companion {
namespace {

// The folder this run's links go in, made on first use.
class LinkFolder {
 public:
  explicit LinkFolder(const std::string& root) : root_(root) {}

  // A link to target named name; nothing when it cannot be made.
  std::optional<std::string> Link(const std::string& target, const std::string& name) {
    if (name.empty() || name == "." || name == ".." || !Made()) return std::nullopt;
    // Two names can turn into the same one; each later one gets a numbered subfolder.
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string folder = folder_;
      if (attempt > 0) {
        folder += "/" + std::to_string(attempt);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
      }
      const std::string link = folder + "/" + name;
      if (::symlink(target.c_str(), link.c_str()) == 0) return link;
      if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
  }

 private:
  bool Made() {
    if (!folder_.empty()) return true;
    if (root_.empty() || !IsValidUtf8(root_)) return false;
    std::string pattern = root_ + "/kobanto-mail-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) return false;
    folder_ = pattern;
    return true;
  }

  std::string root_;
  std::string folder_;
};

}  // namespace

std::vector<std::string> WithStandInLinks(const std::vector<std::string>& paths,
                                          const std::string& linkRoot) {
  LinkFolder folder(linkRoot);
  std::vector<std::string> result;
  for (const std::string& path : paths) {
    std::optional<std::string> link;
    if (!IsValidUtf8(path)) {
      link = folder.Link(path, WithReplacementCharacters(path.substr(path.rfind('/') + 1)));
    }
    result.push_back(link.value_or(path));
  }
  return result;
}

}  // namespace kobanto::companion
