#include <sys/stat.h>

#include "tests/settings_window/HostFolders.h"
#include "tests/support/Environment.h"

namespace kobanto::test {

// HOME points into the test's folder, so the documents folder is <folder>/home/Documents.
struct HostFolders::Saved {
  Environment env;
};

HostFolders::HostFolders(const std::string& testFolder) : saved_(std::make_unique<Saved>()) {
  const std::string home = testFolder + "/home";
  ::mkdir(home.c_str(), 0755);
  saved_->env.Set("HOME", home);
  saved_->env.Set("XDG_CONFIG_HOME", testFolder + "/config");
  documents_ = home + "/Documents";
}

HostFolders::~HostFolders() = default;

// "〜" (U+301C) comes back from code page 932 as "～" (U+FF5E).
std::string HostFolders::UnstorableFolder() { return "/data/〜"; }

}  // namespace kobanto::test
