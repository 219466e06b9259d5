#include "win32/Win32FolderChooser.h"

namespace kobanto::win32 {

std::optional<std::string> Win32FolderChooser::Choose(FormWindow& /*over*/,
                                                      const std::string& /*title*/) {
  return std::nullopt;
}

}  // namespace kobanto::win32
