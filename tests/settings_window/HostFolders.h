#pragma once

#include <memory>
#include <string>

namespace kobanto::test {

// What the window-logic tests need to know of the host they run on.
class HostFolders {
 public:
  // Makes the folder a first start names as the save folder predictable while the object lives;
  // testFolder is the test's own temporary folder, which it may use for that.
  explicit HostFolders(const std::string& testFolder);
  ~HostFolders();
  HostFolders(const HostFolders&) = delete;
  HostFolders& operator=(const HostFolders&) = delete;

  // That folder, as host text.
  const std::string& Documents() const { return documents_; }

  // A folder name (host text) the settings file cannot hold on this host.
  static std::string UnstorableFolder();

 private:
  struct Saved;
  std::unique_ptr<Saved> saved_;
  std::string documents_;
};

}  // namespace kobanto::test
