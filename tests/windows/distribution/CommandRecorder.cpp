// A stand-in program for the tests. It appends one line to the file KOBANTO_COMMAND_RECORD names:
// its own file name, a tab, and its parameters exactly as it was given them (the text after the
// program's name on its command line, in the ANSI code page), and ends with the exit status
// KOBANTO_COMMAND_STATUS gives (default 0). Registered as the mailto: protocol's handler it
// records the new message the companion opens; copied beside the companion as SendTo64.exe or
// SendTo32.exe it records the hand-over to the companion of the other bitness.

#include <windows.h>

#include <string>

#include "companion/windows/CommandTail.h"
#include "companion/windows/Handle.h"

namespace {

std::string Variable(const char* name) {
  char value[MAX_PATH];
  const DWORD size = ::GetEnvironmentVariableA(name, value, MAX_PATH);
  return size > 0 && size < MAX_PATH ? std::string(value, size) : std::string();
}

std::string OwnName() {
  char path[MAX_PATH];
  const DWORD size = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  const std::string full(path, size);
  return full.substr(full.find_last_of('\\') + 1);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  const std::string record = Variable("KOBANTO_COMMAND_RECORD");
  if (!record.empty()) {
    const std::string line =
        OwnName() + "\t" + std::string(kobanto::companion::CommandTail(::GetCommandLineA())) + "\n";
    const kobanto::companion::Handle file(::CreateFileA(record.c_str(), FILE_APPEND_DATA,
                                                        FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) return 125;
    DWORD written = 0;
    ::WriteFile(file.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  }
  const std::string status = Variable("KOBANTO_COMMAND_STATUS");
  return status.empty() ? 0 : std::stoi(status);
}
