#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kobanto::companion {

// Mail clients packaged as a snap or a Flatpak run confined, and see only part of the files:
// - A snap (its command in /snap/bin) reads the user's files through its "home" plug: files the
//   user owns below the home folder, except hidden ones at its top ("~/.cache") and ~/snap. Its
//   /tmp is a private one of its own, so the system's temporary folder is out of reach.
// - A Flatpak (flatpak run APP-ID) sees only the folders its permissions name (Thunderbird:
//   Downloads). Any other file is handed to it through the document portal, which makes it
//   visible inside the sandbox below /run/user/UID/doc under its own name.

enum class SandboxKind { kNone, kSnap, kFlatpak };

// How a desktop entry's command line runs its program.
struct SandboxedCommand {
  SandboxKind kind = SandboxKind::kNone;
  std::size_t commandIndex = 0;  // the argument naming the program ("env VAR=x prog" skipped)
  std::string clientName;        // the name that tells which client it is: the program's file
                                 // name, or for a Flatpak its --command or the last part of its ID
  std::string appId;             // the Flatpak application ID
};

// Reads a command line (argv[0] first): a leading env with its VAR=VALUE assignments is looked
// through; a program in /snap/bin, or one that is a link to snapd's launcher (a file named snap,
// as every /snap/bin/NAME is), is a snap; flatpak run [OPTIONS] APP-ID is a Flatpak.
// findProgram gives the file a command name stands for (empty when there is none).
SandboxedCommand ReadCommandLine(const std::vector<std::string>& commandLine,
                                 const std::function<std::string(const std::string&)>& findProgram);

// Whether a snap can read the file at path (absolute) through the home plug, by the rules above,
// home being the user's home folder. Symbolic links are followed first, as the confinement does.
bool SnapCanRead(const std::string& path, const std::string& home);

// Exports each path through the document portal for the Flatpak appId with the flatpak program
// (flatpak document-export --transient --app=APP-ID PATH) and returns the path of each inside the
// sandbox, in order. Nothing when any of them cannot be exported.
std::optional<std::vector<std::string>> ExportToFlatpak(const std::string& flatpakProgram,
                                                        const std::string& appId,
                                                        const std::vector<std::string>& paths);

}  // namespace kobanto::companion
