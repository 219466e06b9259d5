/*
 * Reads and writes settings through the private-profile functions, one file path per accessor.
 * Section and key names are converted to the file's text on each call; a name that cannot be
 * converted counts as a missing value for reads and as a write error for writes. String reads
 * convert the stored value to host text, either lossily or exactly. Number and flag reads parse
 * the text with ParseNumber. The table's Read overloads pick the default for their reader and then
 * call those reads. Writes store numbers as decimal text and flags as 1 or 0, and throw
 * EIniFileException with the path on any failure.
 */
#include "settings/IniFile.h"

#include "platform/Errors.h"
#include "platform/PrivateProfile.h"
#include "platform/Text.h"
#include "settings/NumberText.h"

namespace kobanto::settings {
namespace {

// The window always gets its own default. The conversion gets its own, or the window's when it has
// none: kPixelMode (false, nullopt) read by the conversion defaults to false.
template <class T>
T ReaderDefault(T windowDefault, std::optional<T> conversionDefault, Reader reader) {
  return reader == Reader::kWindow ? windowDefault : conversionDefault.value_or(windowDefault);
}

struct ProfileNames {
  std::string section, key;
};

// The section and key names as the settings file stores them; nothing when either cannot be
// stored there, so no value by those names can be in the file.
std::optional<ProfileNames> ProfileNamesOf(std::string_view section, std::string_view key) {
  auto sectionText = SettingsTextOf(section);
  auto keyText = SettingsTextOf(key);
  // Either name failing to convert gives nothing, which every read treats like a missing key.
  if (!sectionText || !keyText) return std::nullopt;
  return ProfileNames{std::move(*sectionText), std::move(*keyText)};
}

}  // namespace

std::string SettingsPath(const std::string& exeFolder, std::string_view nameForm) {
  return exeFolder + std::string(nameForm);
}

bool SettingsFileExists(const std::string& path) { return ProfileFileExists(path); }

TIniFile::TIniFile(std::string path) : path_(std::move(path)) {}

TIniFile::~TIniFile() = default;

std::optional<std::string> TIniFile::RawValue(std::string_view section,
                                              std::string_view key) const {
  auto names = ProfileNamesOf(section, key);
  if (!names) return std::nullopt;
  return ReadProfileValue(path_, names->section, names->key);
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 const std::string& def) const {
  auto raw = RawValue(section, key);
  // A missing value gives def; a present one is always converted, with invalid bytes replaced
  // rather than refused.
  return raw ? HostTextFromSettingsLossy(*raw) : def;
}

std::optional<std::string> TIniFile::ReadStringExact(std::string_view section, std::string_view key,
                                                     const std::string& def) const {
  auto raw = RawValue(section, key);
  // Unlike ReadString, invalid stored text gives nothing, while a missing value still gives def.
  return raw ? HostTextFromSettings(*raw) : def;
}

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key,
                                   std::int32_t def) const {
  // A missing value and an empty one are both no number.
  auto names = ProfileNamesOf(section, key);
  if (!names) return def;
  // ParseNumber must use the whole text, so "$1F" reads as 31, while "12abc" and empty text give
  // def.
  return ParseNumber(ReadProfileText(path_, names->section, names->key)).value_or(def);
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
  // Any nonzero number is true, so "-1" and "$10" read as true; text that is no number falls back
  // to def as 1 or 0.
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

std::int32_t TIniFile::Read(const NumberSetting& setting, Reader reader) const {
  return ReadInteger(setting.section, setting.key,
                     ReaderDefault(setting.windowDefault, setting.conversionDefault, reader));
}

bool TIniFile::Read(const FlagSetting& setting, Reader reader) const {
  return ReadBool(setting.section, setting.key,
                  ReaderDefault(setting.windowDefault, setting.conversionDefault, reader));
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  auto names = ProfileNamesOf(section, key);
  auto valueText = SettingsTextFromHost(value);
  // The value is converted even when the names fail, but nothing is written unless names and value
  // both convert; every failure throws with path_.
  if (!names || !valueText || !WriteProfileValue(path_, names->section, names->key, *valueText)) {
    ThrowWriteError();
  }
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
  // std::to_string gives plain decimal that ParseNumber reads back unchanged, e.g. -5 as "-5".
  WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void TIniFile::UpdateFile() {
  // A failed flush is reported with the same message as a failed write.
  if (!FlushProfile(path_)) ThrowWriteError();
}

void TIniFile::ThrowWriteError() const {
  throw EIniFileException(MessageText(msg::kIniWrite, path_));
}

}  // namespace kobanto::settings
