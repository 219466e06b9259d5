#pragma once

#include <string>
#include <vector>

namespace kobanto::companion {

// How the files came to be shown to the user.
enum class Shown {
  kSelected,      // the file manager shows them selected (org.freedesktop.FileManager1)
  kFolderOpened,  // their folders were opened with xdg-open
  kNotShown,      // neither worked
};

// The folders of paths (absolute), each once, in the order they first appear.
std::vector<std::string> FoldersOf(const std::vector<std::string>& paths);

// Asks the file manager on the session bus to show paths (absolute) selected, with one
// org.freedesktop.FileManager1.ShowItems call (the file manager is started by the bus when it is
// not running). When nothing answers it, opens each of their folders with xdg-open (found on
// searchPath). Needs a QCoreApplication.
Shown ShowFiles(const std::vector<std::string>& paths, const std::string& searchPath);

}  // namespace kobanto::companion
