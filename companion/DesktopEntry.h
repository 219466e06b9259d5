#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kobanto::companion {

// The keys of a desktop entry's main group ("[Desktop Entry]") that launching it needs, with the
// string escapes (\s \n \t \r \\) already resolved. Localised variants (Name[ja]) and the groups of
// additional actions are not read.
struct DesktopEntry {
  std::string exec;
  std::string name;
  std::string icon;
  std::vector<std::string> categories;  // Categories, split at ";"
};

// Reads the main group of a desktop entry file. Nothing when the file has no such group or the
// group has no Exec key.
std::optional<DesktopEntry> ParseDesktopEntry(std::string_view text);

// The command line of an entry as arguments: the Exec value split at unquoted blanks, with double
// quotes and the backslash escapes inside them resolved as desktop entries define them. Field codes
// are expanded for a launch without files or URLs: %f %F %u %U (and the deprecated %d %D %n %N %v
// %m) give nothing, and an argument made of one of them alone disappears; %i gives "--icon" and the
// icon, %c the name, %k the entry's own location (location), %% a "%". Nothing when the line
// leaves a quote open or names no program.
std::optional<std::vector<std::string>> ExecArguments(const DesktopEntry& entry,
                                                      const std::string& location);

// The command line of an entry launched with one URL: as above, but the first %u, %U, %f or %F
// gives url (an argument made of it alone becomes exactly url) and any later one nothing.
std::optional<std::vector<std::string>> ExecArgumentsWithUrl(const DesktopEntry& entry,
                                                             const std::string& location,
                                                             const std::string& url);

// Whether the entry says it is a web browser (WebBrowser among its Categories).
bool IsWebBrowser(const DesktopEntry& entry);

}  // namespace kobanto::companion
