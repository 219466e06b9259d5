#pragma once

#include <optional>
#include <string>

namespace kobanto::companion {

// The bitness (32 or 64) of the program file or DLL at path, read from its PE header's machine
// type; nothing when the file cannot be read or is not a Windows program.
std::optional<int> ProgramBitness(const std::wstring& path);

// The bitness of the running companion.
constexpr int OwnBitness() { return static_cast<int>(sizeof(void*) * 8); }

// The bitness of the default mail program's Simple MAPI provider, the DLL the system's mapi32.dll
// loads into its caller: HKLM\Software\Clients\Mail names the program, and its key's DLLPathEx or
// DLLPath the DLL (environment references expanded), read in the registry view of 64-bit programs.
// Only a value holding a full path counts: a bare name such as "mapi32.dll" would be found beside
// whoever asks, not where the mail program put it. Nothing when no default mail program or no
// readable provider is registered.
std::optional<int> DefaultMailProviderBitness();

}  // namespace kobanto::companion
