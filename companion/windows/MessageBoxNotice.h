#pragma once

#include "companion/windows/Companion.h"

namespace kobanto::companion {

// Tells the user in a message box captioned "Kobanto" and waits for OK.
class MessageBoxNotice : public Notice {
 public:
  void Show(const std::string& text) override;
};

}  // namespace kobanto::companion
