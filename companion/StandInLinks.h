#pragma once

#include <string>
#include <vector>

namespace kobanto::companion {

// The mail clients cannot take a file whose path is not valid UTF-8: Thunderbird fails the whole
// draft or mail on it, Claws Mail and Sylpheed write a garbled name into the mail, and KMail (Qt)
// cannot open it at all. Such a file is handed over as a symbolic link to it, in a private folder
// made for this run below linkRoot, named like the file with each stray byte replaced by U+FFFD
// (as file managers show it). The link stays there, so the composer can still read the file when
// the mail is sent; below XDG_RUNTIME_DIR it goes at logout.
//
// Returns paths with each such path replaced by its link; paths that are valid UTF-8, and any
// whose link cannot be made, are kept as they are.
std::vector<std::string> WithStandInLinks(const std::vector<std::string>& paths,
                                          const std::string& linkRoot);

}  // namespace kobanto::companion
