#pragma once

#include "platform/FolderChooser.h"

namespace kobanto::win32 {

// The shell's folder-browse dialog.
class Win32FolderChooser : public FolderChooser {
 public:
  std::optional<std::string> Choose(FormWindow& over, const std::string& title) override;
};

}  // namespace kobanto::win32
