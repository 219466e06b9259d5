#include "companion/windows/OtherBitness.h"

#include <windows.h>

#include <string>

#include "companion/windows/Handle.h"
#include "companion/windows/MailProvider.h"
#include "companion/windows/WideText.h"

namespace kobanto::companion {
namespace {

// Set for the companion this one starts, so that it never hands the mail back: whatever it
// finds, it attaches through MAPI itself or tells the user.
const wchar_t kHandedOver[] = L"KOBANTO_SENDTO_HANDED_OVER";

std::wstring OwnFolder() {
  std::wstring path(32768, L'\0');
  const DWORD size = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  path.resize(size);
  return path.substr(0, path.find_last_of(L'\\') + 1);
}

}  // namespace

const wchar_t* OtherCompanionName() {
  return OwnBitness() == 32 ? L"SendTo64.exe" : L"SendTo32.exe";
}

std::optional<bool> OtherBitnessCompanion::ProviderNeedsIt() {
  if (::GetEnvironmentVariableW(kHandedOver, nullptr, 0) > 0) return false;
  const std::optional<int> bitness = DefaultMailProviderBitness();
  if (!bitness) return std::nullopt;
  return *bitness != OwnBitness();
}

std::optional<unsigned long> OtherBitnessCompanion::Run(std::string_view parameters) {
  const std::wstring program = OwnFolder() + OtherCompanionName();
  // The parameters go on exactly as Kobanto gave them; the text came in the ANSI code page, which
  // holds every character of it.
  std::wstring commandLine = L"\"" + program + L"\" " + WideFrom(CP_ACP, parameters);
  ::SetEnvironmentVariableW(kHandedOver, L"1");
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const bool started = ::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr,
                                        FALSE, 0, nullptr, nullptr, &startup, &process);
  ::SetEnvironmentVariableW(kHandedOver, nullptr);
  if (!started) return std::nullopt;
  const Handle thread(process.hThread);
  const Handle running(process.hProcess);
  DWORD status = 0;
  if (::WaitForSingleObject(running.get(), INFINITE) != WAIT_OBJECT_0 ||
      !::GetExitCodeProcess(running.get(), &status)) {
    return std::nullopt;
  }
  return status;
}

}  // namespace kobanto::companion
