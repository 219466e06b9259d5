#pragma once

#include <optional>
#include <string>
#include <vector>

#include "companion/MailClients.h"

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

// One way of opening the composer: the program to run and its whole argument list.
struct ComposerCommand {
  std::optional<MailClient> client;    // nothing for xdg-email
  std::string program;                 // the executable; empty when xdg-email is not installed
  std::vector<std::string> arguments;  // argv, argv[0] included
};

// The command that opens the composer of the mail client desktopId names, with paths attached:
// the entry's Exec command line (field codes expanded for no files) followed by the client's
// attachment arguments, the paths made absolute (and given stand-in links where they are not valid
// UTF-8). Nothing when the entry cannot be found or read,
// its program is not installed, or it is not a client we know how to hand files to.
std::optional<ComposerCommand> ClientCommand(const std::string& desktopId,
                                             const std::vector<std::string>& paths,
                                             const Environment& environment);

// xdg-email --attach PATH for every path, as given.
ComposerCommand XdgEmailCommand(const std::vector<std::string>& paths,
                                const Environment& environment);

// The client's own command when the desktop's mailto handler is a client we know, xdg-email
// otherwise.
ComposerCommand ChooseComposer(const std::optional<std::string>& desktopId,
                               const std::vector<std::string>& paths,
                               const Environment& environment);

}  // namespace kobanto::companion
