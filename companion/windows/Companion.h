#pragma once

#include <string>
#include <string_view>

namespace kobanto::companion {

// Where the companion tells the user why no mail was opened: a message box in the program, a
// recorder in the tests. The text is UTF-8.
class Notice {
 public:
  virtual ~Notice() = default;
  virtual void Show(const std::string& text) = 0;
};

// The companion's exit statuses. Nobody waits for it; they say what happened to a test or a script.
enum CompanionStatus : int {
  kMailOpened = 0,  // also when the user cancelled the new message
  kNothingToAttach = 1,
  kNoMapi = 2,
  kMailFailed = 3,
};

// The whole companion: splits the parameters of commandLine (GetCommandLineA's text) back into
// paths and opens one new message with all of them attached through the MAPI library named; when
// there is nothing to attach or no mail program takes the message, tells the user through notice.
int RunCompanion(std::string_view commandLine, const std::string& mapiLibrary, Notice& notice);

}  // namespace kobanto::companion
