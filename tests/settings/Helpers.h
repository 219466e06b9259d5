#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/Text.h"

namespace kobanto::test {

// The code page 932 bytes of a UTF-8 literal, for file contents written as Windows would.
inline std::string Sjis(std::string_view utf8) { return SettingsTextOf(utf8).value(); }

// The names in a folder, without "." and "..".
inline std::set<std::string> FolderNames(const std::string& folder) {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// Runs body in a child process as the unprivileged user and returns 0 when it raised
// EIniFileException with exactly expectedMessage, 1 when it raised nothing, 2 for another
// message, 3 for another error.
int ExpectIniError(const std::function<void()>& body, const std::string& expectedMessage);

}  // namespace kobanto::test
