#include "platform/PrivateProfile.h"

#include "platform/Errors.h"
#include "platform/FileIo.h"
#include "platform/posix/FileLookup.h"
#include "platform/posix/IniText.h"
#include "platform/posix/SafeWrite.h"

// The private-profile rules on this host: our own reader and writer of the INI text, with the
// settings file found by one case-insensitive lookup and every write a whole-file update.
namespace kobanto {
namespace {

std::optional<std::string> FileText(const std::string& path) {
  auto found = posix::FindSettingsFile(path);
  if (!found) return std::nullopt;
  try {
    auto bytes = ReadWholeFile(*found);
    return std::string(bytes.begin(), bytes.end());
  } catch (const Exception&) {
    return std::nullopt;  // an unreadable file reads as no file
  }
}

bool HoldsLineEnd(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace

bool ProfileFileExists(const std::string& path) {
  return posix::FindSettingsFile(path).has_value();
}

std::optional<std::string> ReadProfileValue(const std::string& path, std::string_view section,
                                            std::string_view key) {
  auto text = FileText(path);
  if (!text) return std::nullopt;
  auto value = posix::ini::FindValue(*text, section, key);
  if (value && value->size() > kMaxProfileValueBytes) value->resize(kMaxProfileValueBytes);
  return value;
}

bool WriteProfileValue(const std::string& path, std::string_view section, std::string_view key,
                       std::string_view value) {
  // A line end inside a name or value would split it into lines of its own.
  if (HoldsLineEnd(section) || HoldsLineEnd(key) || HoldsLineEnd(value)) return false;
  return posix::UpdateWholeFile(posix::SettingsFileForWriting(path), [&](std::string_view text) {
    return posix::ini::SetValue(text, section, key, QuoteProfileValue(value));
  });
}

bool FlushProfile(const std::string& /*path*/) {
  // Each write has already reached the disk as a whole-file update; nothing is held back.
  return true;
}

}  // namespace kobanto
