/*
 * Loads the given Simple MAPI library for one call, builds a message with no subject or text whose
 * attachments are the given paths, each shown under its AttachmentName, and turns MAPISendMail's
 * code into a MailOutcome.
 */
#include "companion/windows/MapiMail.h"

// mapi.h needs the types windows.h declares.
#include <windows.h>

#include <mapi.h>

#include <memory>
#include <type_traits>

namespace kobanto::companion {
namespace {

struct LibraryRelease {
  void operator()(HMODULE module) const { ::FreeLibrary(module); }
};
using Library = std::unique_ptr<std::remove_pointer_t<HMODULE>, LibraryRelease>;

// MAPISendMail takes non-const strings; it only reads them.
char* Text(const std::string& text) { return const_cast<char*>(text.c_str()); }

// Only these three codes get their own outcome; every other code becomes Failed, and the caller
// still gets the raw code.
MailOutcome OutcomeOf(ULONG code) {
  switch (code) {
    case SUCCESS_SUCCESS:
      return MailOutcome::Opened;
    case MAPI_USER_ABORT:
      return MailOutcome::Cancelled;
    case MAPI_E_NOT_SUPPORTED:
      return MailOutcome::NoMapi;
    default:
      return MailOutcome::Failed;
  }
}

}  // namespace

std::string AttachmentName(const std::string& path) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const char c = path[i];
    // For "C:\Pics\a.jpg" the last separator is at index 7, so start becomes 8 and the name is
    // "a.jpg"; a path ending in a separator gives an empty name.
    if (c == '\\' || c == '/' || c == ':') {
      start = i + 1;
    } else if (::IsDBCSLeadByte(static_cast<BYTE>(c)) && i + 1 < path.size()) {
      ++i;
    }
  }
  return path.substr(start);
}

MailResult SendWithMapi(const std::vector<std::string>& paths, const std::string& library) {
  // The Library frees the module when this function returns, which is after MAPISendMail has
  // returned.
  const Library module(::LoadLibraryA(library.c_str()));
  if (!module) return {MailOutcome::NoMapi, 0};
  auto* send = reinterpret_cast<LPMAPISENDMAIL>(
      reinterpret_cast<void*>(::GetProcAddress(module.get(), "MAPISendMail")));
  if (!send) return {MailOutcome::NoMapi, 0};

  std::vector<std::string> names;
  names.reserve(paths.size());
  for (const std::string& path : paths) names.push_back(AttachmentName(path));
  // The entries of files point into paths and names, which are built completely first and live
  // until the call has returned.
  std::vector<MapiFileDesc> files(paths.size());
  for (std::size_t i = 0; i < paths.size(); ++i) {
    files[i].nPosition = static_cast<ULONG>(-1);  // attachments go after the text
    files[i].lpszPathName = Text(paths[i]);
    files[i].lpszFileName = Text(names[i]);
  }
  std::string empty;
  MapiMessage message{};
  message.lpszSubject = Text(empty);
  message.lpszNoteText = Text(empty);
  message.nFileCount = static_cast<ULONG>(files.size());
  message.lpFiles = files.data();

  const ULONG code = send(0, 0, &message, MAPI_DIALOG | MAPI_LOGON_UI, 0);
  return {OutcomeOf(code), code};
}

}  // namespace kobanto::companion
