/*
 * Checks how ReadCommandLine reads a desktop entry's command line: each row gives an argument
 * vector and the sandbox kind, command index, client name and app id expected back. The lookup
 * passed in answers every name with an empty string, so each result rests on the command line
 * alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "companion/Sandbox.h"

namespace kobanto::companion {
namespace {

// Which sandbox a desktop entry's command line runs its client in, and under what name.
TEST(SandboxedCommandLine, SnapAndFlatpakAreToldByTheirCommandLine) {
  const struct {
    std::vector<std::string> commandLine;
    SandboxKind kind;
    // The position of the word taken as the command: 2 after "env" and its one assignment, 3 after
    // "env -u LANG=C", and 0 for the flatpak rows.
    std::size_t index;
    // Without --command, the rows expect the lowercased last dotted part of the app id:
    // "eu.betterbird.Betterbird" gives "betterbird".
    const char* clientName;
    // Empty in every row that is not a flatpak run.
    const char* appId;
  } cases[] = {
      {{"thunderbird"}, SandboxKind::kNone, 0, "thunderbird", ""},
      {{"/snap/bin/thunderbird"}, SandboxKind::kSnap, 0, "thunderbird", ""},
      {{"env", "BAMF_DESKTOP_FILE_HINT=/var/lib/snapd/desktop/applications/x.desktop",
        "/snap/bin/thunderbird"},
       SandboxKind::kSnap,
       2,
       "thunderbird",
       ""},
      {{"env", "-u", "LANG=C", "claws-mail"}, SandboxKind::kNone, 3, "claws-mail", ""},
      {{"/usr/bin/flatpak", "run", "--branch=stable", "--command=thunderbird",
        "org.mozilla.Thunderbird", "@@u", "@@"},
       SandboxKind::kFlatpak,
       0,
       "thunderbird",
       "org.mozilla.Thunderbird"},
      {{"flatpak", "run", "--branch=stable", "eu.betterbird.Betterbird", "@@u", "@@"},
       SandboxKind::kFlatpak,
       0,
       "betterbird",
       "eu.betterbird.Betterbird"},
      {{"flatpak", "--user", "run", "org.gnome.Evolution"},
       SandboxKind::kFlatpak,
       0,
       "evolution",
       "org.gnome.Evolution"},
      {{"flatpak", "list"}, SandboxKind::kNone, 0, "flatpak", ""},
  };
  const auto nothingInstalled = [](const std::string&) { return std::string(); };
  for (const auto& c : cases) {
    // Labels a failure with the row's last argument; two flatpak rows both end in "@@".
    SCOPED_TRACE(c.commandLine.back());
    const SandboxedCommand command = ReadCommandLine(c.commandLine, nothingInstalled);
    EXPECT_EQ(command.kind, c.kind);
    EXPECT_EQ(command.commandIndex, c.index);
    EXPECT_EQ(command.clientName, c.clientName);
    EXPECT_EQ(command.appId, c.appId);
  }
}

}  // namespace
}  // namespace kobanto::companion
