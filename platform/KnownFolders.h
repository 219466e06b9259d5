#pragma once

#include <string>
#include <vector>

namespace kobanto {

// The system's temporary folder, without a trailing separator: where pictures go when the
// settings file names no save folder.
std::string TemporaryFolder();

// The folders a newly written settings file may name as the save folder, best first: the user's
// documents folder as the desktop reports it (which need not exist yet), then fallbacks that
// every system has. The first one the settings file can hold is taken.
std::vector<std::string> SaveFolderCandidates();

}  // namespace kobanto
