// How the folder dialog's answer (UTF-16 from the shell) becomes host text: exactly when code page
// 932 holds the folder, otherwise with "?" for what it lacks and marked as not exact, never with a
// look-alike letter that would name another folder.
#include <gtest/gtest.h>

#include "win32/Win32FolderChooser.h"

namespace kobanto::win32 {
namespace {

TEST(FolderAnswerTest, ExactOnlyWhenCodePage932HoldsTheFolder) {
  const struct {
    const wchar_t* folder;
    const char* hostText;
    bool exact;
  } cases[] = {
      {L"C:\\", "C:\\", true},
      {L"D:\\写真\\表", "D:\\\x8E\xCA\x90\x5E\\\x95\x5C", true},  // a trail byte 0x5C stays
      {L"\\\\server\\share", "\\\\server\\share", true},
      {L"C:\\M\u00fcller", "C:\\M?ller", false},
      {L"C:\\\u301c", "C:\\?", false},  // the wave dash has a look-alike in the code page
      {L"C:\\\U0001F4F7", "C:\\??", false},
  };
  for (const auto& c : cases) {
    const FolderAnswer answer = AnswerFor(c.folder);
    EXPECT_EQ(answer.hostText, c.hostText) << c.hostText;
    EXPECT_EQ(answer.exact, c.exact) << c.hostText;
  }
}

}  // namespace
}  // namespace kobanto::win32
