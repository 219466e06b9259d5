#include "platform/Text.h"

#include "platform/posix/Cp932.h"

// On this host, host text is UTF-8, the program's own encoding; only the settings file's text is
// converted.
namespace kobanto {

std::string HostText(std::string_view programText) { return std::string(programText); }

std::optional<std::string> SettingsTextOf(std::string_view programText) {
  return Utf8ToCp932(programText);
}

std::optional<std::string> HostTextFromSettings(std::string_view settingsText) {
  return Cp932ToUtf8(settingsText);
}

std::string HostTextFromSettingsLossy(std::string_view settingsText) {
  return Cp932ToUtf8Lossy(settingsText);
}

std::optional<std::string> SettingsTextFromHost(std::string_view hostText) {
  return Utf8ToCp932Exact(hostText);
}

}  // namespace kobanto
