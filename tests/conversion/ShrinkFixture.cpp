/*
 * Implements the shrink fixture's helpers: writing the settings file, writing source JPEGs, and
 * two walkers over JPEG marker segments. One reads quantization table 0; the other overwrites the
 * frame header's size. Both walkers start after the two-byte start-of-image marker and hop from
 * segment to segment using each segment's big-endian length.
 */
#include "tests/conversion/ShrinkFixture.h"

#include <stdexcept>

#include "platform/Text.h"
#include "settings/SettingsTable.h"

namespace kobanto::test {

void ShrinkTest::WriteSettings(SettingLines lines) const {
  // The file holds only the image section, with CRLF line ends after the header and after each
  // key.
  std::string text = "[" + std::string(settings::kImageSection) + "]\r\n";
  for (const auto& [key, value] : lines)
    text += std::string(key) + "=" + std::string(value) + "\r\n";
  const auto bytes = SettingsTextOf(text);
  // An empty optional means the text cannot be written in code page 932.
  if (!bytes) throw std::runtime_error("settings text is not code page 932");
  WriteText(Path("kobanto.ini"), *bytes);
}

std::string ShrinkTest::Source(std::string_view name, int width, int height) const {
  JpegRecipe recipe;
  recipe.width = width;
  recipe.height = height;
  return Source(name, recipe);
}

std::string ShrinkTest::Source(std::string_view name, const JpegRecipe& recipe) const {
  const std::string path = Path(name);
  WriteJpeg(path, recipe);
  return path;
}

std::vector<int> FirstRowOfTable0(const std::vector<std::uint8_t>& jpeg) {
  // Zigzag positions of the first row's eight entries.
  constexpr int kFirstRow[8] = {0, 1, 5, 6, 14, 15, 27, 28};
  // Offset 2 skips the start-of-image marker.
  std::size_t at = 2;
  // The walk stops at the start-of-scan marker (0xDA), at a byte that does not begin a marker, or
  // when fewer than four bytes remain.
  while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF && jpeg[at + 1] != 0xDA) {
    // The length counts its own two bytes but not the marker, hence the step of 2 + length at the
    // end of each segment.
    const std::size_t length = (jpeg[at + 2] << 8) | jpeg[at + 3];
    // 0xDB is a quantization-table segment, which may hold several tables one after another.
    if (jpeg[at + 1] == 0xDB) {
      for (std::size_t t = at + 4; t < at + 2 + length;) {
        // The high nibble gives the precision, where nonzero means 16-bit entries, and the low
        // nibble gives the table number.
        const int precision = jpeg[t] >> 4, id = jpeg[t] & 15;
        const std::size_t entry = precision ? 2 : 1;
        if (id == 0) {
          std::vector<int> row;
          for (int z : kFirstRow) {
            const std::size_t p = t + 1 + z * entry;
            // For an 8-bit table, zigzag position 5 is read at t + 6; for a 16-bit table, it is
            // read at t + 11 and t + 12, high byte first.
            row.push_back(precision ? (jpeg[p] << 8) | jpeg[p + 1] : jpeg[p]);
          }
          return row;
        }
        // Skips one table: its precision/id byte plus 64 entries.
        t += 1 + 64 * entry;
      }
    }
    at += 2 + length;
  }
  // Returns empty when no table 0 appears before the scan.
  return {};
}

std::vector<std::uint8_t> WithFrameSize(std::vector<std::uint8_t> jpeg, int width, int height) {
  // The bound guarantees that bytes at + 5 to at + 8 exist before they are written.
  for (std::size_t at = 2; at + 9 < jpeg.size() && jpeg[at] == 0xFF;) {
    const int marker = jpeg[at + 1];
    // Frame headers are the markers C0 to CF, except C4, C8 and CC, which are not frames.
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      // A frame header's layout is marker, length, precision, height, then width, with both sizes
      // big-endian.
      jpeg[at + 5] = static_cast<std::uint8_t>(height >> 8);
      jpeg[at + 6] = static_cast<std::uint8_t>(height);
      jpeg[at + 7] = static_cast<std::uint8_t>(width >> 8);
      jpeg[at + 8] = static_cast<std::uint8_t>(width);
      return jpeg;
    }
    at += 2 + ((jpeg[at + 2] << 8) | jpeg[at + 3]);
  }
  throw std::runtime_error("no frame header");
}

}  // namespace kobanto::test
