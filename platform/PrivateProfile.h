#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The private-profile functions: INI files read and written one value at a time, each call going
// through the file on disk. Paths are host text; sections, keys and values are settings file
// text (code page 932). On Windows these are the system's own functions; elsewhere the host
// provides the same rules.
namespace kobanto {

// The most bytes of a value that a read gives: the Windows reader's 2048-byte buffer, less its
// terminating zero. A longer value reads as its first kMaxProfileValueBytes bytes.
inline constexpr std::size_t kMaxProfileValueBytes = 2047;

// The text to store for value so that a reader gives value back unchanged: the readers ignore
// blanks (space, tab, vertical tab) around a value and take one pair of enclosing quotes off it, so
// a value that begins or ends with a blank or a quote is stored inside double quotes; any other
// value as it is.
std::string QuoteProfileValue(std::string_view value);

// Whether a file (not a folder) of that path exists.
bool ProfileFileExists(const std::string& path);

// The value of key in section, cut to kMaxProfileValueBytes, or nothing when the file, the
// section or the key is missing. A key present with an empty value gives empty text.
std::optional<std::string> ReadProfileValue(const std::string& path, std::string_view section,
                                            std::string_view key);

// The value of key in section as ReadProfileValue gives it, with empty text when it is missing: for
// a reader that takes the two alike (a number), one read of the file instead of the two the
// Windows function needs to tell them apart.
std::string ReadProfileText(const std::string& path, std::string_view section,
                            std::string_view key);

// Sets key in section to value (stored as QuoteProfileValue gives it), adding what is missing (the
// file included) and keeping every other line of the file. Returns false when the value cannot be
// written.
bool WriteProfileValue(const std::string& path, std::string_view section, std::string_view key,
                       std::string_view value);

// Every value written to the file is on disk. Returns false when it cannot be made so.
bool FlushProfile(const std::string& path);

}  // namespace kobanto
