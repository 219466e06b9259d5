// The window-logic tests' host facts on Windows: the documents folder is the one the shell reports
// for the private Wine prefix the tests run in; nothing needs to change for it.
#include <shlobj.h>
#include <windows.h>

#include <stdexcept>

#include "platform/Text.h"
#include "tests/settings_window/HostFolders.h"

namespace kobanto::test {

struct HostFolders::Saved {};

HostFolders::HostFolders(const std::string& /*testFolder*/) {
  char path[MAX_PATH] = {};
  if (FAILED(::SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path))) {
    throw std::runtime_error("the shell reports no documents folder");
  }
  documents_ = path;
}

HostFolders::~HostFolders() = default;

// Host text is code page 932 here, so any folder the window holds converts; a line end cannot be
// stored in the file on any host.
std::string HostFolders::UnstorableFolder() { return HostText("C:\\写真\r\n古い"); }

}  // namespace kobanto::test
