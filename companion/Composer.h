#pragma once

#include <optional>
#include <string>
#include <vector>

#include "companion/MailClients.h"
#include "companion/Sandbox.h"

namespace kobanto::companion {

// What the companion takes from its environment, read once at start.
struct Environment {
  std::string searchPath;     // PATH (the default search path when unset)
  std::string home;           // HOME
  std::string dataHome;       // XDG_DATA_HOME
  std::string dataDirs;       // XDG_DATA_DIRS
  std::string workingFolder;  // the current folder, empty when it cannot be told
  std::string linkRoot;       // where stand-ins for names that are not UTF-8 go (StandInLinks.h)
};

// One program to run: the executable and its whole argument list.
struct ComposerCommand {
  std::optional<MailClient> client;    // the client it opens, when it is one we know
  std::string program;                 // the executable
  std::vector<std::string> arguments;  // argv, argv[0] included
};

// The desktop's mailto handler, as its desktop entry describes it.
struct MailtoHandler {
  std::string desktopId;
  std::string name;                        // its Name, or the ID when it has none
  std::vector<std::string> commandLine;    // Exec expanded for a launch without files
  std::vector<std::string> mailtoCommand;  // Exec expanded for the URL "mailto:"
  std::string program;                     // the executable; empty when it is not installed
  bool webBrowser = false;                 // Categories holds WebBrowser
  SandboxedCommand sandbox;                // how its command line runs the program
};

// The handler desktopId names. Nothing when the entry cannot be found or read, or its Exec line
// is broken.
std::optional<MailtoHandler> LoadMailtoHandler(const std::string& desktopId,
                                               const Environment& environment);

// Why the files cannot be handed to a handler.
enum class Refusal {
  kWebBrowser,        // it is a web browser: a mailto: link cannot carry files to webmail
  kUnknownProgram,    // not a client whose command line we know to take files
  kSandboxCannotRead  // a snap or Flatpak client that cannot be made to see every file
};

// The command that opens handler's composer with paths attached: the entry's command line followed
// by the client's attachment arguments, the paths made absolute (and given stand-in links where
// they are not valid UTF-8). A snap client gets them only when it can read every one; a Flatpak
// client gets each through the document portal. Otherwise the reason it cannot have them.
struct AttachAnswer {
  std::optional<ComposerCommand> command;
  Refusal refusal = Refusal::kUnknownProgram;
};
AttachAnswer AttachCommand(const MailtoHandler& handler, const std::vector<std::string>& paths,
                           const Environment& environment);

// The command that opens a new message without files in handler: its Exec line with "mailto:".
ComposerCommand MailtoCommand(const MailtoHandler& handler);

}  // namespace kobanto::companion
