#pragma once

#include <string>
#include <string_view>

namespace kobanto::companion {

// The bytes of text with every byte other than A-Z, a-z, 0-9, "-", ".", "_", "~" and "/" written
// as "%" and two upper-case hex digits. Covers any byte, so names that are not valid UTF-8 survive.
std::string PercentEncode(std::string_view text);

// The file:// URI of an absolute path, every byte but the unreserved ones and "/" percent-encoded.
std::string FileUri(std::string_view absolutePath);

// path itself when it begins with "/", otherwise workingFolder + "/" + path (no other change: no
// "." or ".." folding, no symbolic links resolved). An empty workingFolder leaves path alone.
std::string AbsolutePath(const std::string& path, const std::string& workingFolder);

}  // namespace kobanto::companion
