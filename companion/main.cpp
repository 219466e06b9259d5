// The mail companion: takes the attachment parameter string that Kobanto hands over and opens the
// desktop's mail composer with those files attached. When the desktop's mail client is one whose
// command line takes attachments, it is run directly with them; any other goes through xdg-email.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "companion/AttachmentSplit.h"
#include "companion/Composer.h"
#include "companion/MailtoHandler.h"
#include "companion/Programs.h"

namespace {

using kobanto::companion::ComposerCommand;
using kobanto::companion::Environment;

void Complain(const std::string& text) { std::fprintf(stderr, "SendTo.exe: %s\n", text.c_str()); }

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The first of XDG_RUNTIME_DIR, TMPDIR and /tmp that is a folder we may write in.
std::string LinkRoot() {
  for (const std::string& folder :
       {Variable("XDG_RUNTIME_DIR"), Variable("TMPDIR"), std::string("/tmp")}) {
    if (!folder.empty() && ::access(folder.c_str(), W_OK | X_OK) == 0) return folder;
  }
  return "";
}

Environment EnvironmentOfProcess() {
  Environment environment;
  const char* path = std::getenv("PATH");
  environment.searchPath = path ? path : kobanto::companion::DefaultSearchPath();
  environment.home = Variable("HOME");
  environment.dataHome = Variable("XDG_DATA_HOME");
  environment.dataDirs = Variable("XDG_DATA_DIRS");
  std::error_code error;
  environment.workingFolder = std::filesystem::current_path(error).string();
  environment.linkRoot = LinkRoot();
  return environment;
}

// Why a program could not be started, in the user's words where we have them.
std::string Reason(int error) {
  switch (error) {
    case ENOENT:
      return "プログラムまたはそのインタプリタが見つかりません";
    case EACCES:
    case EPERM:
      return "実行する権限がありません";
    case ENOEXEC:
      return "実行できる形式のファイルではありません";
    case E2BIG:
      return "添付するファイルが多すぎます";
    default:
      return std::strerror(error);
  }
}

// Reports why command could not be started and returns the exit status for it.
int ReportFailure(const ComposerCommand& command, int error) {
  if (!command.client) {
    if (error == ENOENT) {
      Complain(
          "メール作成プログラム xdg-email が見つかりません (xdg-utils をインストールしてください)");
      return 127;
    }
    Complain("メール作成プログラム xdg-email を起動できません: " + Reason(error));
    return 126;
  }
  Complain("メールソフト " + std::string(ClientName(*command.client)) + " (" + command.program +
           ") を起動できません: " + Reason(error));
  return error == ENOENT ? 127 : 126;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    for (std::string& path : kobanto::SplitAttachmentString(argv[i])) paths.push_back(path);
  }
  if (paths.empty()) {
    Complain("添付するファイルがありません");
    return 2;
  }

  const Environment environment = EnvironmentOfProcess();
  const ComposerCommand command = kobanto::companion::ChooseComposer(
      kobanto::companion::QueryMailtoHandler(environment.searchPath), paths, environment);
  if (command.program.empty()) return ReportFailure(command, ENOENT);
  return ReportFailure(command,
                       kobanto::companion::ReplaceProcessWith(command.program, command.arguments));
}
