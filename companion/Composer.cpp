/*
 * Turns the desktop's mailto handler into commands to run. LoadMailtoHandler finds and parses the
 * handler's desktop entry, expands its Exec line twice (plainly and with the URL "mailto:"), and
 * looks up the program on the search path. AttachCommand refuses web browsers and clients it does
 * not recognise, makes the paths absolute and fits them to the handler's sandbox. It then appends
 * the client's attachment arguments to the plain command line. MailtoCommand reuses the stored
 * mailto expansion unchanged.
 */
#include "companion/Composer.h"

#include <filesystem>

#include "companion/DesktopEntry.h"
#include "companion/DesktopFiles.h"
#include "companion/FileUri.h"
#include "companion/Programs.h"
#include "companion/StandInLinks.h"

namespace kobanto::companion {
namespace {

// The client by the name the entry runs it under, or else by the file that name finally leads to
// (a link such as /usr/bin/mail-client -> thunderbird). A sandboxed client is known by its name
// alone: the file behind /snap/bin/NAME or flatpak is the sandbox's launcher.
std::optional<MailClient> IdentifyClient(const MailtoHandler& handler) {
  // A match by the name taken from the command line wins even for a sandboxed handler; only an
  // unsandboxed one goes on to resolve its program file.
  if (auto client = ClientForExecutable(handler.sandbox.clientName)) return client;
  if (handler.sandbox.kind != SandboxKind::kNone) return std::nullopt;
  std::error_code error;
  // canonical follows every link and fails on an empty or missing path, so a handler whose program
  // was not found ends here with nothing.
  const std::filesystem::path target = std::filesystem::canonical(handler.program, error);
  if (error) return std::nullopt;
  return ClientForExecutable(target.filename().string());
}

// The paths as the client is to be given them, or nothing when it could not read them all.
std::optional<std::vector<std::string>> PathsForClient(const MailtoHandler& handler,
                                                       std::vector<std::string> absolute,
                                                       const Environment& environment) {
  switch (handler.sandbox.kind) {
    case SandboxKind::kNone:
      return WithStandInLinks(absolute, environment.linkRoot);
    case SandboxKind::kSnap:
      absolute = WithStandInLinks(absolute, environment.linkRoot);
      for (const std::string& path : absolute) {
        if (!SnapCanRead(path, environment.home)) return std::nullopt;
      }
      return absolute;
    case SandboxKind::kFlatpak:
      return ExportToFlatpak(handler.program, handler.sandbox.appId, absolute);
  }
  return std::nullopt;
}

}  // namespace

std::optional<MailtoHandler> LoadMailtoHandler(const std::string& desktopId,
                                               const Environment& environment) {
  const std::optional<std::string> file = FindDesktopFile(
      desktopId, ApplicationFolders(environment.home, environment.dataHome, environment.dataDirs));
  if (!file) return std::nullopt;
  const std::optional<std::string> text = ReadSmallFile(*file);
  if (!text) return std::nullopt;
  const std::optional<DesktopEntry> entry = ParseDesktopEntry(*text);
  if (!entry) return std::nullopt;
  // Each expansion runs its own splitter, so "mailto:" lands in the second one at the first %u,
  // %U, %f or %F.
  std::optional<std::vector<std::string>> commandLine = ExecArguments(*entry, *file);
  std::optional<std::vector<std::string>> mailto = ExecArgumentsWithUrl(*entry, *file, "mailto:");
  if (!commandLine || !mailto) return std::nullopt;
  MailtoHandler handler;
  handler.desktopId = desktopId;
  handler.name = entry->name.empty() ? desktopId : entry->name;
  handler.webBrowser = IsWebBrowser(*entry);
  // The lookup gives an empty string for a name not on the search path, so ReadCommandLine sees a
  // missing program as empty.
  handler.sandbox = ReadCommandLine(*commandLine, [&](const std::string& name) {
    return FindProgram(name, environment.searchPath).value_or("");
  });
  // Behind "env VAR=VALUE" the program it runs must be there as well.
  const std::string& command = (*commandLine)[handler.sandbox.commandIndex];
  // program stays empty unless both the command at commandIndex and the first word of the command
  // line are found on the search path.
  if (FindProgram(command, environment.searchPath)) {
    handler.program = FindProgram(commandLine->front(), environment.searchPath).value_or("");
  }
  handler.commandLine = std::move(*commandLine);
  handler.mailtoCommand = std::move(*mailto);
  return handler;
}

AttachAnswer AttachCommand(const MailtoHandler& handler, const std::vector<std::string>& paths,
                           const Environment& environment) {
  // Refusals are checked in a fixed order: web browser, then unknown client, then sandbox access.
  // A browser is reported as a browser even when its client is also unknown.
  if (handler.webBrowser) return {std::nullopt, Refusal::kWebBrowser};
  const std::optional<MailClient> client = IdentifyClient(handler);
  if (!client) return {std::nullopt, Refusal::kUnknownProgram};

  std::vector<std::string> absolute;
  for (const std::string& path : paths) {
    absolute.push_back(AbsolutePath(path, environment.workingFolder));
  }
  const std::optional<std::vector<std::string>> given =
      PathsForClient(handler, std::move(absolute), environment);
  if (!given) return {std::nullopt, Refusal::kSandboxCannotRead};
  // The attachment arguments follow the whole launch command line, argv[0] included, and the
  // command keeps the identified client.
  ComposerCommand command{client, handler.program, handler.commandLine};
  for (std::string& argument : AttachmentArguments(*client, *given)) {
    command.arguments.push_back(std::move(argument));
  }
  // When a command is present, the refusal keeps the struct's default value.
  return {std::move(command), Refusal::kUnknownProgram};
}

ComposerCommand MailtoCommand(const MailtoHandler& handler) {
  return {std::nullopt, handler.program, handler.mailtoCommand};
}

}  // namespace kobanto::companion
