/*
 * Reads a mail client's command line to tell whether it runs through a snap or a flatpak, and
 * helps hand files to such clients. ReadCommandLine looks past a leading env. It marks snap by a
 * /snap/bin/ path or a launcher that resolves to snap, and flatpak by its run subcommand.
 * SnapCanRead and ExportToFlatpak then judge or produce paths that the sandbox can open.
 */
#include "companion/Sandbox.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>

#include "companion/Programs.h"

namespace kobanto::companion {
namespace {

using namespace std::chrono_literals;

// With no "/", rfind gives npos, and npos + 1 wraps to 0, which yields the whole string.
std::string FileNameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The first argument after env's own options and VAR=VALUE assignments.
std::size_t CommandIndex(const std::vector<std::string>& commandLine) {
  // For ["/usr/bin/env", "LANG=C", "thunderbird", "%u"] this gives 2; a line not led by env, or
  // with nothing after the options and assignments, gives 0.
  if (commandLine.empty() || FileNameOf(commandLine.front()) != "env") return 0;
  for (std::size_t i = 1; i < commandLine.size(); ++i) {
    const std::string& argument = commandLine[i];
    if (!argument.starts_with('-') && argument.find('=') == std::string::npos) return i;
  }
  return 0;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

void ReadFlatpakRun(const std::vector<std::string>& commandLine, std::size_t index,
                    SandboxedCommand& command) {
  // The search starts after the flatpak argument itself.
  auto run = std::find(commandLine.begin() + static_cast<std::ptrdiff_t>(index) + 1,
                       commandLine.end(), "run");
  if (run == commandLine.end()) return;
  std::string program;
  for (auto it = run + 1; it != commandLine.end(); ++it) {
    // 10 is the length of "--command="; the option is still skipped as an option on the next line.
    if (it->starts_with("--command=")) program = it->substr(10);
    if (it->starts_with('-')) continue;
    command.kind = SandboxKind::kFlatpak;
    command.appId = *it;
    // Without --command, the last dot-separated part of the app ID is used, lowered:
    // "org.mozilla.Thunderbird" gives "thunderbird".
    command.clientName = program.empty() ? Lower(it->substr(it->rfind('.') + 1)) : program;
    return;
  }
}

// Whether path lies below folder (both without a trailing "/").
bool IsBelow(const std::string& path, const std::string& folder) {
  // The slash check keeps "/home/ux" from counting as below "/home/u", and the size check refuses
  // the folder itself and "/home/u/".
  return path.size() > folder.size() + 1 && path.starts_with(folder) && path[folder.size()] == '/';
}

}  // namespace

SandboxedCommand ReadCommandLine(
    const std::vector<std::string>& commandLine,
    const std::function<std::string(const std::string&)>& findProgram) {
  SandboxedCommand command;
  command.commandIndex = CommandIndex(commandLine);
  // An empty line keeps every default field.
  if (commandLine.empty()) return command;
  const std::string& program = commandLine[command.commandIndex];
  command.clientName = FileNameOf(program);
  std::error_code error;
  const std::string file = findProgram(program);
  // findProgram gives an empty string for a program it cannot find. canonical follows symbolic
  // links, so a launcher such as /usr/bin/thunderbird linked to /usr/bin/snap is recognised. On
  // failure canonical returns an empty path, whose file name is not "snap".
  const bool snapLauncher =
      !file.empty() && std::filesystem::canonical(file, error).filename() == "snap" && !error;
  if (program.starts_with("/snap/bin/") || snapLauncher) {
    command.kind = SandboxKind::kSnap;
  } else if (command.clientName == "flatpak") {
    ReadFlatpakRun(commandLine, command.commandIndex, command);
  }
  return command;
}

bool SnapCanRead(const std::string& path, const std::string& home) {
  std::error_code error;
  // A path that cannot be resolved gives an empty string, which is never below the folder; the
  // error check below covers the home folder.
  const std::string real = std::filesystem::canonical(path, error).string();
  std::string folder = std::filesystem::canonical(home, error).string();
  if (error || folder.empty() || !IsBelow(real, folder)) return false;
  const std::string below = real.substr(folder.size() + 1);
  const std::string first = below.substr(0, below.find('/'));
  // Hidden folders and the snap folder at the top of home are refused: ~/Pictures/a.jpg passes,
  // but ~/.cache/a.jpg and ~/snap/x/a.jpg do not.
  if (first.starts_with('.') || first == "snap") return false;
  struct stat st {};
  // Only a regular file owned by the real user counts.
  return ::stat(real.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid();
}

std::optional<std::vector<std::string>> ExportToFlatpak(const std::string& flatpakProgram,
                                                        const std::string& appId,
                                                        const std::vector<std::string>& paths) {
  std::vector<std::string> inside;
  for (const std::string& path : paths) {
    // One export per path, each allowed 20 seconds and an answer of at most 64 KiB.
    std::optional<std::string> answer = OutputOf(
        flatpakProgram, {"flatpak", "document-export", "--transient", "--app=" + appId, path}, 20s,
        64 * 1024);
    // One failed export gives nothing for the whole list, so a partial set of paths is never
    // returned.
    if (!answer) return std::nullopt;
    if (answer->ends_with('\n')) answer->pop_back();
    // The answer must be exactly one absolute path; the result lists the exported paths in the
    // same order as paths.
    if (!answer->starts_with('/') || answer->find('\n') != std::string::npos) return std::nullopt;
    inside.push_back(std::move(*answer));
  }
  return inside;
}

}  // namespace kobanto::companion
