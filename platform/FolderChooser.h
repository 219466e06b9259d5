#pragma once

#include <optional>
#include <string>

#include "platform/Application.h"

namespace kobanto {

// Lets the user pick an existing folder in a modal dialog placed over the window `over`, with
// title (host text) as its caption. Gives the folder's full path as host text, or nothing when
// the user cancels. Tests answer it themselves instead of showing a dialog.
class FolderChooser {
 public:
  virtual ~FolderChooser() = default;
  virtual std::optional<std::string> Choose(FormWindow& over, const std::string& title) = 0;
};

}  // namespace kobanto
