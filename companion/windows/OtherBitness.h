#pragma once

#include "companion/windows/Companion.h"

namespace kobanto::companion {

// The companion of the other bitness beside this one: "SendTo64.exe" beside a 32-bit companion,
// "SendTo32.exe" beside a 64-bit one, as the distributions ship them. It is the one to hand a
// mail to when the default mail program's MAPI provider is of the other bitness, since a DLL
// loads only into a process of its own bitness.
class OtherBitnessCompanion : public OtherCompanion {
 public:
  std::optional<bool> ProviderNeedsIt() override;
  std::optional<unsigned long> Run(std::string_view parameters) override;
};

// The file name of the other-bitness companion, decided by the running process's own bitness.
const wchar_t* OtherCompanionName();

}  // namespace kobanto::companion
