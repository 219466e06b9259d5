#include "companion/Composer.h"

#include <filesystem>

#include "companion/DesktopEntry.h"
#include "companion/DesktopFiles.h"
#include "companion/FileUri.h"
#include "companion/Programs.h"
#include "companion/StandInLinks.h"

namespace kobanto::companion {
namespace {

std::string FileNameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The client by the name the entry runs it under, or else by the file that name finally leads to
// (a link such as /usr/bin/mail-client -> thunderbird).
std::optional<MailClient> IdentifyClient(const std::string& commandName,
                                         const std::string& program) {
  if (auto client = ClientForExecutable(FileNameOf(commandName))) return client;
  std::error_code error;
  const std::filesystem::path target = std::filesystem::canonical(program, error);
  if (error) return std::nullopt;
  return ClientForExecutable(target.filename().string());
}

std::optional<std::vector<std::string>> EntryCommandLine(const std::string& desktopId,
                                                         const Environment& environment) {
  const std::optional<std::string> file = FindDesktopFile(
      desktopId, ApplicationFolders(environment.home, environment.dataHome, environment.dataDirs));
  if (!file) return std::nullopt;
  const std::optional<std::string> text = ReadSmallFile(*file);
  if (!text) return std::nullopt;
  const std::optional<DesktopEntry> entry = ParseDesktopEntry(*text);
  if (!entry) return std::nullopt;
  return ExecArguments(*entry, *file);
}

}  // namespace

std::optional<ComposerCommand> ClientCommand(const std::string& desktopId,
                                             const std::vector<std::string>& paths,
                                             const Environment& environment) {
  std::optional<std::vector<std::string>> commandLine = EntryCommandLine(desktopId, environment);
  if (!commandLine) return std::nullopt;
  const std::optional<std::string> program =
      FindProgram(commandLine->front(), environment.searchPath);
  if (!program) return std::nullopt;
  const std::optional<MailClient> client = IdentifyClient(commandLine->front(), *program);
  if (!client) return std::nullopt;

  std::vector<std::string> absolute;
  for (const std::string& path : paths) {
    absolute.push_back(AbsolutePath(path, environment.workingFolder));
  }
  ComposerCommand command{client, *program, std::move(*commandLine)};
  for (std::string& argument :
       AttachmentArguments(*client, WithStandInLinks(absolute, environment.linkRoot))) {
    command.arguments.push_back(std::move(argument));
  }
  return command;
}

ComposerCommand XdgEmailCommand(const std::vector<std::string>& paths,
                                const Environment& environment) {
  ComposerCommand command{
      std::nullopt, FindProgram("xdg-email", environment.searchPath).value_or(""), {"xdg-email"}};
  for (const std::string& path : paths) {
    command.arguments.insert(command.arguments.end(), {"--attach", path});
  }
  return command;
}

ComposerCommand ChooseComposer(const std::optional<std::string>& desktopId,
                               const std::vector<std::string>& paths,
                               const Environment& environment) {
  if (desktopId) {
    if (std::optional<ComposerCommand> command = ClientCommand(*desktopId, paths, environment)) {
      return *std::move(command);
    }
  }
  return XdgEmailCommand(paths, environment);
}

}  // namespace kobanto::companion
