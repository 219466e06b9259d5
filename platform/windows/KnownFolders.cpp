#include "platform/KnownFolders.h"

#include <shlobj.h>
#include <windows.h>

#include "platform/Text.h"
#include "platform/windows/AnsiText.h"

namespace kobanto {
namespace {

// folder without a trailing "\" (a single-byte one: the second byte of a double-byte character
// stays).
std::string WithoutTrailingBackslash(const std::string& folder) {
  std::size_t last = std::string::npos;
  for (std::size_t i = 0; i < folder.size(); ++i) {
    last = i;
    if (IsCp932LeadByte(static_cast<unsigned char>(folder[i])) && i + 1 < folder.size()) ++i;
  }
  if (last != std::string::npos && last + 1 == folder.size() && folder[last] == '\\' &&
      folder.size() > 3) {
    return folder.substr(0, last);
  }
  return folder;
}

// The user's documents folder as the shell reports it, in host text; nothing when the ANSI code
// page cannot hold it exactly (the A function would give "?" or a best-fit letter in its place).
std::optional<std::string> DocumentsFolder() {
  wchar_t path[MAX_PATH] = {};
  if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path))) {
    return std::nullopt;
  }
  return windows::Narrow(path, windows::AnsiCodePage());
}

}  // namespace

std::string TemporaryFolder() {
  char path[MAX_PATH + 1] = {};
  const DWORD length = ::GetTempPathA(sizeof path, path);
  if (length == 0 || length > MAX_PATH) return "C:\\windows\\temp";
  return WithoutTrailingBackslash(std::string(path, length));
}

std::vector<std::string> SaveFolderCandidates() {
  std::vector<std::string> candidates;
  if (auto documents = DocumentsFolder()) candidates.push_back(*documents);
  candidates.push_back(TemporaryFolder());
  return candidates;
}

}  // namespace kobanto
