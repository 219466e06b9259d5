// Reading and writing whole test files, the same on every host.
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "tests/support/TempDir.h"

namespace kobanto::test {

// A file that cannot be opened yields an empty vector, not an error.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Opened in binary mode, so "\r\n" comes back unchanged on every host.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // A file that cannot be created, or a short write, throws with the path instead of returning
  // quietly.
  if (!out) throw std::runtime_error("cannot write " + path);
}

void WriteText(const std::string& path, std::string_view text) {
  // Binary and truncating: the text replaces any old content exactly, with no newline translation
  // and nothing added at the end.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace kobanto::test
