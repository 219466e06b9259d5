#pragma once

namespace kobanto::test {

// The settings window's state for each pair of stored mode flags ("％指定", "Pixel指定"): which
// radio button is checked. The track bar works with the first radio button and the two spin edits
// with the second, and OK writes each flag back as its radio button shows it. The window logic and
// both front ends are checked against this one table.
struct ModeFlagCase {
  const char* percentMode;
  const char* pixelMode;
  bool radio1;
  bool radio2;
};

inline constexpr ModeFlagCase kModeFlagCases[] = {
    {"1", "0", true, false},
    {"0", "1", false, true},
    {"1", "1", false, true},  // both set: the second wins
    {"0", "0", false, false},
};

}  // namespace kobanto::test
