#include "platform/Text.h"

#include "platform/windows/AnsiText.h"

// On Windows, host text is the ANSI code page the A functions use: 932 on the Japanese Windows the
// program is made for, where settings file text and host text are the same bytes. On another
// code page both are converted through UTF-16, exactly or not at all.
namespace kobanto {
namespace {

constexpr UINT kSettingsCodePage = 932;

std::optional<std::string> Convert(std::string_view text, UINT from, UINT to) {
  if (from == to) return std::string(text);
  auto wide = windows::Widen(text, from);
  if (!wide) return std::nullopt;
  return windows::Narrow(*wide, to);
}

}  // namespace

std::string HostText(std::string_view programText) {
  return Convert(programText, CP_UTF8, windows::AnsiCodePage()).value_or(std::string("?"));
}

std::optional<std::string> SettingsTextOf(std::string_view programText) {
  return Convert(programText, CP_UTF8, kSettingsCodePage);
}

std::optional<std::string> HostTextFromSettings(std::string_view settingsText) {
  return Convert(settingsText, kSettingsCodePage, windows::AnsiCodePage());
}

std::string HostTextFromSettingsLossy(std::string_view settingsText) {
  if (auto text = HostTextFromSettings(settingsText)) return *text;
  // The bytes as they are: on a Japanese Windows that is what the A functions show.
  return std::string(settingsText);
}

std::optional<std::string> SettingsTextFromHost(std::string_view hostText) {
  return Convert(hostText, windows::AnsiCodePage(), kSettingsCodePage);
}

}  // namespace kobanto
