#pragma once

#include <string>
#include <vector>

namespace kobanto::companion {

// How handing the files to the mail program through Simple MAPI ended.
enum class MailOutcome {
  Opened,     // the mail program took the message (sent, saved or still open in its window)
  Cancelled,  // the user closed the new message without sending it
  NoMapi,     // no Simple MAPI: the library or its MAPISendMail is missing, or no mail program
  Failed,     // the mail program refused the message; code says why
};

struct MailResult {
  MailOutcome outcome;
  unsigned long code;  // MAPISendMail's result (0 when it could not be called)
};

// The name a MAPI attachment is shown under: the path's last component after "\", "/" or ":",
// found with the ANSI code page's lead bytes skipped, since a trail byte can be "\".
std::string AttachmentName(const std::string& path);

// Opens one new message in the user's mail program, every path (ANSI text) an attachment under
// its own file name, through MAPISendMail of the given library (normally "mapi32.dll"), loaded
// for this call. The message window is the mail program's (MAPI_DIALOG), which may ask the user
// to log on first (MAPI_LOGON_UI); the call returns when the user has finished with it.
MailResult SendWithMapi(const std::vector<std::string>& paths, const std::string& library);

}  // namespace kobanto::companion
