#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kobanto::companion {

// The folders desktop entries are installed in, most important first: XDG_DATA_HOME (by default
// HOME/.local/share), then each folder of XDG_DATA_DIRS (by default /usr/local/share:/usr/share),
// each followed by "/applications". Empty values count as unset, as the base directory rules say.
std::vector<std::string> ApplicationFolders(const std::string& home, const std::string& dataHome,
                                            const std::string& dataDirs);

// The file of the desktop entry whose ID is id ("thunderbird.desktop"), from the first folder
// that has it. An ID stands for a path below the folder with "/" written as "-", so
// "kde4-kmail.desktop" is also looked for as kde4/kmail.desktop. Nothing for an ID that is not a
// plain "*.desktop" name or that no folder has.
std::optional<std::string> FindDesktopFile(std::string_view id,
                                           const std::vector<std::string>& folders);

// The whole content of a small text file, or nothing when it cannot be read.
std::optional<std::string> ReadSmallFile(const std::string& path);

}  // namespace kobanto::companion
