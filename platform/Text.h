#pragma once

#include <optional>
#include <string>
#include <string_view>

// The program handles three kinds of text:
// - its own texts (messages, captions, section and key names): UTF-8 in the source;
// - host text: paths and everything shown to the user, in the host's own encoding (UTF-8 on
//   Linux, the ANSI code page 932 on Windows);
// - settings file text: code page 932 (Shift-JIS) on every host.
// Each host provides the conversions below.
namespace kobanto {

// The host text of one of the program's own texts (which every host can show).
std::string HostText(std::string_view programText);

// The settings file text of one of the program's own texts (a section or key name), or nothing
// when code page 932 cannot hold it.
std::optional<std::string> SettingsTextOf(std::string_view programText);

// Settings file text as host text, or nothing when it is not valid code page 932.
std::optional<std::string> HostTextFromSettings(std::string_view settingsText);

// Settings file text as host text, each byte that cannot be decoded shown as U+FFFD.
std::string HostTextFromSettingsLossy(std::string_view settingsText);

// Host text as settings file text, or nothing when code page 932 cannot hold it exactly (so that
// it would not read back as the same text).
std::optional<std::string> SettingsTextFromHost(std::string_view hostText);

// Whether byte b starts a double-byte character of code page 932; its second byte may then be
// any byte, "\" (0x5C) included.
inline bool IsCp932LeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

}  // namespace kobanto
