/*
 * Runs the profile reader and writer on a table of exact file bytes, then on two lone cases. Each
 * case is written into its own temporary folder. It is read through ReadProfileValue, which tells
 * a missing key from an empty value, and through ReadProfileText, which gives empty text for both.
 * One WriteProfileValue then changes it, and the whole file must then match byte for byte. A
 * Unicode file with a character code page 932 cannot hold must be left untouched. The last test
 * checks FullWrite itself on a header that lacks its "]".
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/PrivateProfile.h"
#include "platform/posix/Cp932.h"
#include "tests/settings/Helpers.h"
#include "tests/settings/SettingsFileFixture.h"

// The private-profile reader and writer on the cases whose outcome Windows's own
// GetPrivateProfileString and WritePrivateProfileString are recorded to give: each case is a file's
// bytes, what reading it gives, and the file after one write. Where Wine differs from Windows
// (form feed and ^Z as blanks, the last "]" of a header, a UTF-8 mark), the table holds Windows's.
namespace kobanto::settings::file_format {
namespace {

using test::ReadText;
using test::Sjis;
using test::WriteText;

// One lookup in a case. Both readers are checked with the same section and key, so one row covers
// the optional and the plain-text form.
struct Read {
  std::string section, key;
  std::optional<std::string> value;  // nothing: the key is missing, the caller gets its default
};

// The reads run on the starting bytes in file. The single write then applies section, key and
// value, and after holds the whole expected file, line ends included, so a stray or missing "\r\n"
// fails the case.
struct Case {
  std::string name;
  std::string file;
  std::vector<Read> reads;
  std::string section, key, value;  // the one write
  std::string after;                // the file after it
};

// Serves as both the stored key and the looked-up key, so the name must go through the reader and
// the writer uncut. Failure messages show only its first 40 characters.
const std::string kLongKey(70000, 'x');

// A file saved as Unicode: the UTF-16 (little-endian) mark and the text of cp932 in UTF-16.
std::string Unicode(std::string_view cp932) { return "\xFF\xFE" + Cp932ToUtf16Le(cp932).value(); }

// Built at call time because entries join std::string values such as kLongKey, bom and Sjis
// results. Each after shows one of three places a write lands. A matching key is replaced where it
// stands. A new key goes after the section's last key line, before blank lines and later sections.
// A missing section is added at the end of the file.
std::vector<Case> Cases() {
  // The UTF-8 byte-order mark is plain text to the reader. "[S]" right after it is no header, and
  // the mark alone is a line the writer must first end with "\r\n".
  const std::string bom = "\xEF\xBB\xBF";
  // The big-endian case gives its string an explicit length (6 and 16) because the bytes hold NULs
  // that would end a C string early.
  return {
      // Section headers.
      {"a header without its ] runs to the end of its line",
       "[S   \r\nk=v\r\n",
       {{"S", "k", "v"}},
       "S",
       "j",
       "w",
       "[S   \r\nk=v\r\nj=w\r\n"},
      {"the settings section without its ] is read and written in place",
       Sjis("[縮小後画像\r\n圧縮率=80\r\n"),
       {{Sjis("縮小後画像"), Sjis("圧縮率"), "80"}, {Sjis("縮小後画像"), Sjis("幅"), std::nullopt}},
       Sjis("縮小後画像"),
       Sjis("圧縮率"),
       "75",
       Sjis("[縮小後画像\r\n圧縮率=75\r\n")},
      {"a key goes into the section without its ]",
       Sjis("[縮小後画像\r\n圧縮率=80\r\n"),
       {},
       Sjis("縮小後画像"),
       Sjis("幅"),
       "640",
       Sjis("[縮小後画像\r\n圧縮率=80\r\n幅=640\r\n")},
      {"a header needs its [",
       "S]\r\nk=v\r\n",
       {{"S", "k", std::nullopt}, {"S]", "k", std::nullopt}},
       "S",
       "k",
       "w",
       "S]\r\nk=v\r\n[S]\r\nk=w\r\n"},
      {"the name ends at the first ]",
       "[S]x]\r\nk=v\r\n",
       {{"S", "k", "v"}, {"S]x", "k", std::nullopt}},
       "S",
       "k",
       "w",
       "[S]x]\r\nk=w\r\n"},
      {"text after the ] is no key",
       "[S]k=v\r\n",
       {{"S", "k", std::nullopt}},
       "S",
       "k",
       "w",
       "[S]k=v\r\nk=w\r\n"},
      {"blanks before the [ and inside the brackets",
       " \t\v[ \t\vS \t\v]\r\nk=v\r\n",
       {{"S", "k", "v"}},
       "S",
       "k",
       "w",
       " \t\v[ \t\vS \t\v]\r\nk=w\r\n"},
      {"spaces inside a section name",
       "[my section]\r\nk=v\r\n",
       {{"my section", "k", "v"}, {"mysection", "k", std::nullopt}},
       "my section",
       "j",
       "w",
       "[my section]\r\nk=v\r\nj=w\r\n"},
      {"a section without a name",
       "[]\r\nk=v\r\n",
       {{"", "k", "v"}},
       "",
       "k",
       "w",
       "[]\r\nk=w\r\n"},
      {"quotes in a section name are part of it",
       "[\"S\"]\r\nk=v\r\n",
       {{"\"S\"", "k", "v"}, {"S", "k", std::nullopt}},
       "'S'",
       "k",
       "w",
       "[\"S\"]\r\nk=v\r\n['S']\r\nk=w\r\n"},
      {"only the first of two sections of a name counts",
       "[S]\r\n[S]\r\nk=v",
       {{"S", "k", std::nullopt}},
       "S",
       "k",
       "w",
       "[S]\r\nk=w\r\n[S]\r\nk=v"},
      {"section names ignore ASCII case; a write keeps the file's spelling",
       "[SectionName]\r\nk=v",
       {{"sectionname", "k", "v"}, {"SECTIONNAME", "k", "v"}},
       "SECTIONNAME",
       "k",
       "w",
       "[SectionName]\r\nk=w\r\n"},

      // Keys.
      {"key names ignore ASCII case; a write keeps the file's spelling and ends the last line",
       "[S]\r\nTestKey=TestValue",
       {{"S", "testkey", "TestValue"}, {"S", "TESTKEY", "TestValue"}},
       "S",
       "TESTKEY",
       "TestValue2",
       "[S]\r\nTestKey=TestValue2\r\n"},
      {"a settings key keeps the file's spelling",
       Sjis("[縮小後画像]\r\npixel指定=1\r\n"),
       {{Sjis("縮小後画像"), Sjis("Pixel指定"), "1"}},
       Sjis("縮小後画像"),
       Sjis("Pixel指定"),
       "0",
       Sjis("[縮小後画像]\r\npixel指定=0\r\n")},
      {"blanks around a key name",
       "[S]\r\n \t\vk \t\v=v\r\n",
       {{"S", "k", "v"}, {"S", "\vk", std::nullopt}},
       "S",
       "j",
       "w",
       "[S]\r\n \t\vk \t\v=v\r\nj=w\r\n"},
      {"the first of two keys of a name counts",
       "[S]\r\nk=1\r\nK=2\r\n",
       {{"S", "k", "1"}},
       "S",
       "k",
       "w",
       "[S]\r\nk=w\r\nK=2\r\n"},
      {"a key before any section belongs to none",
       "k=v\r\n[S]\r\nj=1\r\n",
       {{"S", "k", std::nullopt}, {"", "k", std::nullopt}},
       "S",
       "k",
       "w",
       "k=v\r\n[S]\r\nj=1\r\nk=w\r\n"},
      {"quotes in a key name are part of it",
       "[S]\r\n\"k\"=v\r\n'j'=w\r\n",
       {{"S", "\"k\"", "v"}, {"S", "k", std::nullopt}, {"S", "'j'", "w"}, {"S", "j", std::nullopt}},
       "S",
       "'j'",
       "x",
       "[S]\r\n\"k\"=v\r\n'j'=x\r\n"},
      {"a very long key name",
       "[S]\r\n" + kLongKey + "=v\r\n",
       {{"S", kLongKey, "v"}},
       "S",
       kLongKey,
       "w",
       "[S]\r\n" + kLongKey + "=w\r\n"},
      {"new keys go after the last key; comments and replaced keys stay in place",
       ";c0\r\n[S]\r\n;c1\r\nb=value\r\n;c2\r\na=value\r\n\r\n[T]\r\n",
       {},
       "S",
       "z",
       "",
       ";c0\r\n[S]\r\n;c1\r\nb=value\r\n;c2\r\na=value\r\nz=\r\n\r\n[T]\r\n"},
      {"a replaced key stays in place",
       ";c0\r\n[S]\r\n;c1\r\nb=value\r\n;c2\r\na=value\r\n",
       {},
       "S",
       "b",
       "",
       ";c0\r\n[S]\r\n;c1\r\nb=\r\n;c2\r\na=value\r\n"},

      // Comments.
      {"a line starting with ; is a comment, also after blanks; writing one adds another",
       "[S]\r\nk0=1\r\n;k=v\r\n \t\v;j=w\r\n",
       {{"S", "k", std::nullopt}, {"S", ";k", std::nullopt}, {"S", "j", std::nullopt}},
       "S",
       ";k",
       "x",
       "[S]\r\nk0=1\r\n;k=x\r\n;k=v\r\n \t\v;j=w\r\n"},
      {"; inside a value or a key is text",
       "[S]\r\nk=;nocomment\r\nj;k=v ;w\r\n",
       {{"S", "k", ";nocomment"}, {"S", "j;k", "v ;w"}},
       "S",
       "k",
       ";x",
       "[S]\r\nk=;x\r\nj;k=v ;w\r\n"},
      {"# is no comment",
       "[S]\r\n#k=v\r\nj=#w\r\n",
       {{"S", "#k", "v"}, {"S", "j", "#w"}},
       "S",
       "#k",
       "x",
       "[S]\r\n#k=x\r\nj=#w\r\n"},

      // Values.
      {"space, tab and vertical tab around a value are blanks",
       "[S]\r\nk= \t\vv w\v\t \r\n",
       {{"S", "k", "v w"}},
       "S",
       "k",
       "x",
       "[S]\r\nk=x\r\n"},
      {"form feed and ^Z are text",
       "[S]\r\nk=\fv\x1A\r\n\f[T]\r\nj=w\r\n",
       {{"S", "k", "\fv\x1A"}, {"T", "j", std::nullopt}},
       "S",
       "k",
       "x",
       "[S]\r\nk=x\r\n\f[T]\r\nj=w\r\n"},
      {"double quotes come off, blanks outside them too",
       "[S]\r\nk=  \"   v   \"  \r\n",
       {{"S", "k", "   v   "}},
       "S",
       "k",
       "x",
       "[S]\r\nk=x\r\n"},
      {"single quotes come off",
       "[S]\r\nk=  '   v   '  \r\n",
       {{"S", "k", "   v   "}},
       "S",
       "k",
       "x",
       "[S]\r\nk=x\r\n"},
      {"only the outermost pair of quotes comes off",
       "[S]\r\na='\"v\"'\r\nb=\"'v'\"\r\nc=\"\"v\"\"\r\n",
       {{"S", "a", "\"v\""}, {"S", "b", "'v'"}, {"S", "c", "\"v\""}},
       "S",
       "a",
       "x",
       "[S]\r\na=x\r\nb=\"'v'\"\r\nc=\"\"v\"\"\r\n"},
      {"quotes that do not pair stay",
       "[S]\r\na=  \"   v   '  \r\nb=  '\"   v   '\"  \r\n",
       {{"S", "a", "\"   v   '"}, {"S", "b", "'\"   v   '\""}},
       "S",
       "b",
       "x",
       "[S]\r\na=  \"   v   '  \r\nb=x\r\n"},
      {"an empty value is empty text",
       "[S]\r\nk=\r\n",
       {{"S", "k", ""}},
       "S",
       "k",
       "x",
       "[S]\r\nk=x\r\n"},

      // Line ends and the start of the file.
      {"an untouched last line without a line end stays so",
       "[S]\r\nk=1\r\n[T]\r\nj=2",
       {{"T", "j", "2"}},
       "S",
       "k",
       "v",
       "[S]\r\nk=v\r\n[T]\r\nj=2"},
      {"a key added after a last line without a line end",
       "[S]\r\nk=1",
       {{"S", "k", "1"}},
       "S",
       "j",
       "v",
       "[S]\r\nk=1\r\nj=v\r\n"},
      {"an empty file", "", {{"S", "k", std::nullopt}}, "S", "k", "v", "[S]\r\nk=v\r\n"},
      {"a UTF-8 mark alone is a line of its own",
       bom,
       {},
       "S",
       "k",
       "v",
       bom + "\r\n[S]\r\nk=v\r\n"},
      {"a UTF-8 mark spoils the first header only",
       bom + "[S]\r\nk=v\r\n[T]\r\nj=w\r\n",
       {{"S", "k", std::nullopt}, {"T", "j", "w"}},
       "T",
       "j",
       "x",
       bom + "[S]\r\nk=v\r\n[T]\r\nj=x\r\n"},

      // Unicode files.
      {"a file with the UTF-16 mark is Unicode text, and stays so",
       Unicode(Sjis("[縮小後画像]\r\n圧縮率=80\r\n")),
       {{Sjis("縮小後画像"), Sjis("圧縮率"), "80"}},
       Sjis("縮小後画像"),
       Sjis("圧縮率"),
       "75",
       Unicode(Sjis("[縮小後画像]\r\n圧縮率=75\r\n"))},
      {"the UTF-16 mark alone is a line of its own",
       Unicode(""),
       {},
       "S",
       "k",
       "v",
       Unicode("\r\n[S]\r\nk=v\r\n")},
      {"a big-endian UTF-16 mark is no mark",
       std::string("\xFE\xFF\0\r\0\n", 6),
       {{"S", "k", std::nullopt}},
       "S",
       "k",
       "v",
       std::string("\xFE\xFF\0\r\0\n[S]\r\nk=v\r\n", 16)},
  };
}

// Each case gets a new TempDir, so no case sees another's file.
TEST(WindowsIniCasesTest, ReadAndWrittenAsWindowsDoes) {
  for (const Case& c : Cases()) {
    test::TempDir dir;
    const std::string path = dir / "kobanto.ini";
    WriteText(path, c.file);
    for (const Read& r : c.reads) {
      // Compared as optionals: a row expecting nullopt fails if the key is found, even with an
      // empty value.
      EXPECT_EQ(ReadProfileValue(path, r.section, r.key), r.value)
          << c.name << ": [" << r.section << "] " << r.key.substr(0, 40);
      EXPECT_EQ(ReadProfileText(path, r.section, r.key), r.value.value_or(""))
          << c.name << ": [" << r.section << "] " << r.key.substr(0, 40);
    }
    // ASSERT_TRUE returns from the whole test, so a failed write also skips every later case.
    // Checking after would mean nothing without the write.
    ASSERT_TRUE(WriteProfileValue(path, c.section, c.key, c.value)) << c.name;
    EXPECT_EQ(ReadText(path), c.after) << c.name;
  }
}

// A Unicode file holding a character code page 932 lacks reads it as "?", and is not rewritten:
// going through code page 932 would lose the character.
TEST(WindowsIniCasesTest, UnicodeFileWithCharactersCodePage932LacksIsKept) {
  test::TempDir dir;
  const std::string path = dir / "kobanto.ini";
  std::string file = "\xFF\xFE";
  // The mark FF FE comes first, so each unit is appended low byte then high byte, giving a
  // little-endian file.
  for (char16_t unit : std::u16string_view(u"[S]\r\nk=\u2764\r\n")) {
    file += static_cast<char>(unit & 0xFF);
    file += static_cast<char>(unit >> 8);
  }
  WriteText(path, file);
  EXPECT_EQ(ReadProfileValue(path, "S", "k"), "?");
  // The write reports failure instead of going through code page 932. The byte check after it
  // shows the file was not rewritten at all.
  EXPECT_FALSE(WriteProfileValue(path, "S", "j", "v"));
  EXPECT_EQ(ReadText(path), file);
}

// A full write over a file whose section header lost its "]" fills that section: the writer adds
// no second section that readers would take differently.
TEST_F(SettingsFileTest, FullWriteFillsTheSectionWithoutItsBracket) {
  WriteText(Ini(), Sjis("[縮小後画像\r\n圧縮率=80\r\n"));
  // The quality key already stands under the bracketless header, so it is replaced there with the
  // initial 55. The six other image keys are each appended after the last key in write order. The
  // options section is absent, so it is added at the end.
  FullWrite(Folder(), InitialValues());
  EXPECT_EQ(ReadText(Ini()), Sjis("[縮小後画像\r\n"
                                  "圧縮率=55\r\n"
                                  "％指定=1\r\n"
                                  "Pixel指定=0\r\n"
                                  "％指定値=30\r\n"
                                  "幅=480\r\n"
                                  "高さ=360\r\n"
                                  "保存先フォルダ=C:\\My Documents\r\n"
                                  "[設定]\r\n"
                                  "メールに添付=0\r\n"));
  // Reading through TIniFile shows readers take the bracketless header as the image section: they
  // get the replaced 55, not the default 0.
  EXPECT_EQ(TIniFile(Path("Kobanto.ini")).ReadInteger(kImageSection, kQualityKey, 0), 55);
}

}  // namespace
}  // namespace kobanto::settings::file_format
