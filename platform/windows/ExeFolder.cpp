#include "platform/ExeFolder.h"

#include <windows.h>

#include "platform/Text.h"

namespace kobanto {

std::string ExecutablePath() {
  char path[MAX_PATH + 1] = {};
  const DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  return std::string(path, length);
}

std::string ExecutableFolder() {
  // Up to and including the last "\" or ":" that is not the second byte of a double-byte
  // character.
  const std::string path = ExecutablePath();
  std::size_t end = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (IsCp932LeadByte(static_cast<unsigned char>(path[i])) && i + 1 < path.size()) {
      ++i;
    } else if (path[i] == '\\' || path[i] == ':') {
      end = i + 1;
    }
  }
  return path.substr(0, end);
}

}  // namespace kobanto
