// The mail companion for Windows: Kobanto starts it with the attachment string as its parameters,
// and it opens a new message with those files attached in the user's mail program through Simple
// MAPI, or hands the pictures over by hand when no mail program takes them.

#include <windows.h>

#include "companion/windows/Companion.h"
#include "companion/windows/MessageBoxNotice.h"
#include "companion/windows/OtherBitness.h"
#include "companion/windows/ShellDesktop.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  kobanto::companion::MessageBoxNotice notice;
  kobanto::companion::ShellDesktop desktop;
  kobanto::companion::OtherBitnessCompanion other;
  kobanto::companion::CompanionHost host{"mapi32.dll", notice, desktop, other};
  // The parameters as Kobanto passed them, one byte string in the ANSI code page: never the C
  // runtime's argv, which would split them at blanks and take their quotes away.
  return kobanto::companion::RunCompanion(::GetCommandLineA(), host);
}
