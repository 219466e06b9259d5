#include "companion/FileUri.h"

namespace kobanto::companion {
namespace {

bool IsKeptAsIs(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
         (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~' ||
         byte == '/';
}

}  // namespace

std::string PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (IsKeptAsIs(byte)) {
      encoded += c;
    } else {
      encoded += '%';
      // High nibble then low nibble: a space (0x20) becomes "%20".
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0x0F];
    }
  }
  return encoded;
}

std::string FileUri(std::string_view absolutePath) {
  return "file://" + PercentEncode(absolutePath);
}

std::string AbsolutePath(const std::string& path, const std::string& workingFolder) {
  if (path.starts_with('/') || workingFolder.empty()) return path;
  // A working folder already ending in "/" gets no second one: "/tmp/" and "a.jpg" give
  // "/tmp/a.jpg".
  if (workingFolder.ends_with('/')) return workingFolder + path;
  return workingFolder + "/" + path;
}

}  // namespace kobanto::companion
