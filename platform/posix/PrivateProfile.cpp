#include "platform/PrivateProfile.h"

#include <functional>

#include "platform/Errors.h"
#include "platform/FileIo.h"
#include "platform/posix/Cp932.h"
#include "platform/posix/FileLookup.h"
#include "platform/posix/IniText.h"
#include "platform/posix/SafeWrite.h"

// The private-profile rules on this host: our own reader and writer of the INI text, with the
// settings file found by one case-insensitive lookup and every write a whole-file update.
namespace kobanto {
namespace {

// A file that begins with the UTF-16 (little-endian) byte-order mark holds Unicode text, which
// Windows reads and writes as such; any other file is code page 932 bytes (a UTF-8 mark is no
// mark to Windows, only bytes of the first line).
constexpr std::string_view kUtf16Mark = "\xFF\xFE";

bool IsUtf16(std::string_view bytes) { return bytes.substr(0, kUtf16Mark.size()) == kUtf16Mark; }

// The file's text as code page 932, as the reader takes it: Unicode characters that code page
// 932 lacks read as "?".
std::optional<std::string> FileText(const std::string& path) {
  auto found = posix::FindSettingsFile(path);
  if (!found) return std::nullopt;
  try {
    auto bytes = ReadWholeFile(*found);
    std::string text(bytes.begin(), bytes.end());
    if (IsUtf16(text)) return Utf16LeToCp932Lossy(std::string_view(text).substr(kUtf16Mark.size()));
    return text;
  } catch (const Exception&) {
    return std::nullopt;  // an unreadable file reads as no file
  }
}

// bytes after edit(their text): a Unicode file is edited as code page 932 and stays Unicode. One
// whose text code page 932 cannot carry back unchanged is not rewritten (nothing), so that no
// character of it is lost. Windows counts the mark as the start of the first line, so a file
// holding only the mark gets a line end before what is added.
std::optional<std::string> EditFile(std::string_view bytes,
                                    const std::function<std::string(std::string_view)>& edit) {
  if (!IsUtf16(bytes)) return edit(bytes);
  const std::string_view unicode = bytes.substr(kUtf16Mark.size());
  auto text = Utf16LeToCp932(unicode);
  if (!text || Cp932ToUtf16Le(*text) != unicode) return std::nullopt;
  auto edited = Cp932ToUtf16Le(text->empty() ? "\r\n" + edit("") : edit(*text));
  if (!edited) return std::nullopt;
  return std::string(kUtf16Mark) + *edited;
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

std::string ReadProfileText(const std::string& path, std::string_view section,
                            std::string_view key) {
  return ReadProfileValue(path, section, key).value_or("");
}

bool WriteProfileValue(const std::string& path, std::string_view section, std::string_view key,
                       std::string_view value) {
  // A line end inside a name or value would split it into lines of its own.
  if (HoldsLineEnd(section) || HoldsLineEnd(key) || HoldsLineEnd(value)) return false;
  return posix::UpdateWholeFile(posix::SettingsFileForWriting(path), [&](std::string_view bytes) {
    return EditFile(bytes, [&](std::string_view text) {
      return posix::ini::SetValue(text, section, key, QuoteProfileValue(value));
    });
  });
}

bool FlushProfile(const std::string& /*path*/) {
  // Each write has already reached the disk as a whole-file update; nothing is held back.
  return true;
}

}  // namespace kobanto
