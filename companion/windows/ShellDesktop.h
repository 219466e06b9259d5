#pragma once

#include "companion/windows/Companion.h"

namespace kobanto::companion {

// The user's desktop as the shell gives it: the mailto: protocol's handler for a new message and
// Explorer for the folder windows. COM is initialised on the calling thread while it lives.
class ShellDesktop : public Desktop {
 public:
  ShellDesktop();
  ~ShellDesktop() override;
  ShellDesktop(const ShellDesktop&) = delete;
  ShellDesktop& operator=(const ShellDesktop&) = delete;

  bool OpenNewMessage() override;
  bool ShowSelected(const std::wstring& folder, const std::vector<std::wstring>& paths) override;

 private:
  bool comStarted_;
};

}  // namespace kobanto::companion
