#include "companion/windows/Companion.h"

// mapi.h needs the types windows.h declares.
#include <windows.h>

#include <mapi.h>

#include <vector>

#include "companion/AttachmentSplit.h"
#include "companion/windows/CommandTail.h"
#include "companion/windows/MapiMail.h"

namespace kobanto::companion {
namespace {

// Simple MAPI's result codes that a user can act on, in the user's words.
std::string Reason(unsigned long code) {
  switch (code) {
    case MAPI_E_LOGON_FAILURE:
      return "メールソフトにログオンできません";
    case MAPI_E_INSUFFICIENT_MEMORY:
      return "メモリが足りません";
    case MAPI_E_TOO_MANY_FILES:
      return "添付するファイルが多すぎます";
    case MAPI_E_ATTACHMENT_NOT_FOUND:
      return "添付するファイルが見つかりません";
    case MAPI_E_ATTACHMENT_OPEN_FAILURE:
      return "添付するファイルを開けません";
    default:
      return "メールソフトがメールを作成しませんでした";
  }
}

}  // namespace

int RunCompanion(std::string_view commandLine, const std::string& mapiLibrary, Notice& notice) {
  const std::vector<std::string> paths = SplitAttachmentString(CommandTail(commandLine));
  if (paths.empty()) {
    notice.Show("添付するファイルがありません");
    return kNothingToAttach;
  }
  const MailResult result = SendWithMapi(paths, mapiLibrary);
  switch (result.outcome) {
    case MailOutcome::Opened:
    case MailOutcome::Cancelled:
      return kMailOpened;
    case MailOutcome::NoMapi:
      notice.Show(
          "MAPI に対応したメールソフトが見つかりません。"
          "既定のメールソフトを設定してから、もう一度お試しください。");
      return kNoMapi;
    case MailOutcome::Failed:
      break;
  }
  notice.Show("メールを作成できません: " + Reason(result.code) + " (MAPI エラー " +
              std::to_string(result.code) + ")");
  return kMailFailed;
}

}  // namespace kobanto::companion
