#include "platform/PrivateProfile.h"

#include <windows.h>

// The system's own private-profile functions.
namespace kobanto {
namespace {

// GetPrivateProfileStringA with the reader's 2048-byte buffer and the given default.
std::string Get(const std::string& path, const std::string& section, const std::string& key,
                const char* fallback) {
  char buffer[kMaxProfileValueBytes + 1] = {};
  const DWORD length = ::GetPrivateProfileStringA(section.c_str(), key.c_str(), fallback, buffer,
                                                  sizeof buffer, path.c_str());
  return std::string(buffer, length);
}

}  // namespace

bool ProfileFileExists(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<std::string> ReadProfileValue(const std::string& path, std::string_view section,
                                            std::string_view key) {
  const std::string sectionText(section), keyText(key);
  // The function answers a missing key with the default it is given: a stored value cannot be
  // both of two different defaults, so a second read tells a missing key from one that holds the
  // first default.
  std::string value = Get(path, sectionText, keyText, "\x01");
  if (value != "\x01") return value;
  if (Get(path, sectionText, keyText, "\x02") == "\x02") return std::nullopt;
  return value;
}

std::string ReadProfileText(const std::string& path, std::string_view section,
                            std::string_view key) {
  return Get(path, std::string(section), std::string(key), "");
}

bool WriteProfileValue(const std::string& path, std::string_view section, std::string_view key,
                       std::string_view value) {
  const std::string sectionText(section), keyText(key), valueText = QuoteProfileValue(value);
  // A line end inside a name or value would split it into lines of its own.
  for (const std::string* text : {&sectionText, &keyText, &valueText}) {
    if (text->find_first_of("\r\n") != std::string::npos) return false;
    if (text->find('\0') != std::string::npos) return false;
  }
  return ::WritePrivateProfileStringA(sectionText.c_str(), keyText.c_str(), valueText.c_str(),
                                      path.c_str()) != 0;
}

bool FlushProfile(const std::string& path) {
  // The flush always reports failure, whatever happened; the values are written already.
  ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str());
  return true;
}

}  // namespace kobanto
