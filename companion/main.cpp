// The mail companion: takes the attachment parameter string that Kobanto hands over and opens the
// desktop's mail composer with those files attached. When the desktop's mailto handler is a mail
// client whose command line takes attachments (and, for a snap or Flatpak client, can be given
// files it can read), it is run directly with them. Otherwise, or when it cannot be started, the
// handler opens a new message without files, the file manager shows the pictures selected, and a
// small window tells the user to drag them into the message.
//
// Exit status: 0 the composer was opened with every file; 2 no file was given; 3 the files could
// not be attached (no mailto handler, or one that cannot take files: a web browser, a program we
// do not know, a sandboxed client that cannot read them); 126 the mail client could not be
// started, 127 when it or its interpreter is missing. Each status but 0 is told on standard error
// and, with a display, in the window.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "companion/AttachmentSplit.h"
#include "companion/Composer.h"
#include "companion/FileUri.h"
#include "companion/MailtoHandler.h"
#include "companion/NoticeText.h"
#include "companion/NoticeWindow.h"
#include "companion/Programs.h"
#include "companion/ShowFiles.h"

namespace {

using namespace kobanto::companion;

constexpr int kNotAttached = 3;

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
  environment.searchPath = path ? path : DefaultSearchPath();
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

std::string Describe(const MailtoHandler& handler) {
  return handler.name + " (" + handler.desktopId + ")";
}

std::string RefusalLine(const MailtoHandler& handler, Refusal refusal) {
  switch (refusal) {
    case Refusal::kWebBrowser:
      return "mailto: を開くプログラム " + Describe(handler) +
             " はウェブブラウザなので、ファイルを添付できません";
    case Refusal::kUnknownProgram:
      return "mailto: を開くプログラム " + Describe(handler) + " にはファイルを添付できません";
    case Refusal::kSandboxCannotRead:
      return "メールソフト " + Describe(handler) +
             " はサンドボックスの中で動くため、このファイルを読めません";
  }
  return {};
}

// What the window says, by what could be done.
std::string NoticeFor(bool messageOpen, Shown shown, const std::vector<std::string>& absolute) {
  switch (shown) {
    case Shown::kSelected:
      return std::string(messageOpen ? kDragIntoOpenMessage : kDragIntoYourMail);
    case Shown::kFolderOpened:
      return std::string(messageOpen ? kFolderOpenDragIntoOpenMessage
                                     : kFolderOpenDragIntoYourMail);
    case Shown::kNotShown:
      break;
  }
  std::string text(kPicturesAreIn);
  for (const std::string& folder : FoldersOf(absolute)) text += "\n" + folder;
  return text;
}

// The files were not attached: a new message in the handler where it can open one, the pictures
// shown in the file manager, and the window saying so. Returns status.
int HelpByHand(const std::vector<std::string>& paths, const std::optional<MailtoHandler>& handler,
               const Environment& environment, int status) {
  std::vector<std::string> absolute;
  for (const std::string& path : paths) {
    absolute.push_back(AbsolutePath(path, environment.workingFolder));
  }
  NoticeWindow window;
  if (!window.HasDisplay()) {
    Complain(NoticeFor(false, Shown::kNotShown, absolute));
    return status;
  }
  bool messageOpen = false;
  if (handler && !handler->program.empty()) {
    const ComposerCommand mailto = MailtoCommand(*handler);
    messageOpen = StartDetached(mailto.program, mailto.arguments) == 0;
  }
  const Shown shown = ShowFiles(absolute, environment.searchPath);
  window.Show(NoticeFor(messageOpen, shown, absolute), Variable("KOBANTO_NOTICE_RECORD"));
  return status;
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
  const std::optional<std::string> desktopId = QueryMailtoHandler(environment.searchPath);
  std::optional<MailtoHandler> handler;
  if (desktopId) handler = LoadMailtoHandler(*desktopId, environment);
  if (!handler) {
    Complain(desktopId ? "mailto: を開くプログラム " + *desktopId + " が見つかりません"
                       : "mailto: を開くプログラムが設定されていません");
    return HelpByHand(paths, std::nullopt, environment, kNotAttached);
  }
  if (handler->program.empty()) {
    Complain("メールソフト " + Describe(*handler) + " (" + handler->commandLine.front() +
             ") を起動できません: " + Reason(ENOENT));
    return HelpByHand(paths, handler, environment, 127);
  }
  const AttachAnswer answer = AttachCommand(*handler, paths, environment);
  if (!answer.command) {
    Complain(RefusalLine(*handler, answer.refusal));
    return HelpByHand(paths, handler, environment, kNotAttached);
  }
  const int error = ReplaceProcessWith(answer.command->program, answer.command->arguments);
  Complain("メールソフト " + std::string(ClientName(*answer.command->client)) + " (" +
           answer.command->program + ") を起動できません: " + Reason(error));
  return HelpByHand(paths, handler, environment, error == ENOENT ? 127 : 126);
}
