// The mail companion for Windows: Kobanto starts it with the attachment string as its parameters,
// and it opens a new message with those files attached in the user's mail program through Simple
// MAPI.

#include <windows.h>

#include "companion/windows/Companion.h"
#include "companion/windows/MessageBoxNotice.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // The parameters as Kobanto passed them, one byte string in the ANSI code page: never the C
  // runtime's argv, which would split them at blanks and take their quotes away.
  kobanto::companion::MessageBoxNotice notice;
  return kobanto::companion::RunCompanion(::GetCommandLineA(), "mapi32.dll", notice);
}
