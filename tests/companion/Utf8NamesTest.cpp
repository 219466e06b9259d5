#include <gtest/gtest.h>

#include <string>

#include "companion/Utf8Names.h"

namespace kobanto::companion {
namespace {

struct Utf8Case {
  std::string name;
  std::string shown;  // the name with U+FFFD for each stray byte; equal to name when it is UTF-8
};

void PrintTo(const Utf8Case& c, std::ostream* os) { *os << ::testing::PrintToString(c.name); }

const Utf8Case kCases[] = {
    {"S_DSC0001.JPG", "S_DSC0001.JPG"},
    {"写真 \xF0\x9F\x93\xB7.jpg", "写真 \xF0\x9F\x93\xB7.jpg"},
    {"\xEF\xBF\xBD.jpg", "\xEF\xBF\xBD.jpg"},
    {"\xff\xfe.jpg", "\uFFFD\uFFFD.jpg"},
    {"\x8e\xca\x90^.jpg", "\uFFFD\u0290^.jpg"},        // Shift_JIS 写真
    {"caf\xe9.jpg", "caf\uFFFD.jpg"},                  // Latin-1
    {"\xC0\xAF.jpg", "\uFFFD\uFFFD.jpg"},              // overlong "/"
    {"\xE0\x80\xAF", "\uFFFD\uFFFD\uFFFD"},            // overlong "/"
    {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},            // a surrogate
    {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
    {"\xE5\x86.jpg", "\uFFFD\uFFFD.jpg"},              // cut short
    {"a\xE5", "a\uFFFD"},
};

class Utf8Name : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Name, StrayBytesAreShownAsReplacementCharacters) {
  EXPECT_EQ(IsValidUtf8(GetParam().name), GetParam().name == GetParam().shown);
  EXPECT_EQ(WithReplacementCharacters(GetParam().name), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Table, Utf8Name, ::testing::ValuesIn(kCases));

}  // namespace
}  // namespace kobanto::companion
