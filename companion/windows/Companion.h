#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kobanto::companion {

// Where the companion tells the user what became of the mail: a message box in the program, a
// recorder in the tests. The text is UTF-8.
class Notice {
 public:
  virtual ~Notice() = default;
  virtual void Show(const std::string& text) = 0;
};

// The desktop the pictures are handed to when no mail program takes them as attachments: the
// shell in the program, a recorder in the tests.
class Desktop {
 public:
  virtual ~Desktop() = default;
  // Opens a new, empty message with the mailto: protocol's handler (a webmail page, the new
  // Outlook, a mail program); false when nothing could be started.
  virtual bool OpenNewMessage() = 0;
  // Shows folder in a window with the files at paths (each inside folder) selected; false when no
  // window could be shown.
  virtual bool ShowSelected(const std::wstring& folder, const std::vector<std::wstring>& paths) = 0;
};

// The companion of the other bitness, which can load the default mail program's MAPI provider
// when this one cannot: the real one beside the program, a stand-in in the tests.
class OtherCompanion {
 public:
  virtual ~OtherCompanion() = default;
  // Whether the registered provider is of the other bitness; nothing when its bitness cannot be
  // told. Always false in a companion the other one started.
  virtual std::optional<bool> ProviderNeedsIt() = 0;
  // Runs it with these parameters, waits for its end and gives its exit status; nothing when it
  // could not be started.
  virtual std::optional<unsigned long> Run(std::string_view parameters) = 0;
};

// What the companion works with; the program passes the real ones.
struct CompanionHost {
  std::string mapiLibrary;  // normally "mapi32.dll"
  Notice& notice;
  Desktop& desktop;
  OtherCompanion& other;
};

// The companion's exit statuses, which say what happened to a test or a script. Every one but
// kMailOpened comes with a message to the user.
enum CompanionStatus : int {
  kMailOpened = 0,  // also when the user cancelled the new message
  kNothingToAttach = 1,
  kNoMapi = 2,      // no Simple MAPI mail program: the pictures were handed over by hand
  kMailFailed = 3,  // the mail program refused the message: the same
};

// The whole companion: splits the parameters of commandLine (GetCommandLineA's text) back into
// paths and opens one new message with all of them attached through the MAPI library named, or
// through the other-bitness companion when the mail program's provider is of the other bitness.
// When no mail program takes them, it opens an empty message, shows the pictures selected in
// their folders and tells the user to drag them in.
int RunCompanion(std::string_view commandLine, CompanionHost& host);

}  // namespace kobanto::companion
