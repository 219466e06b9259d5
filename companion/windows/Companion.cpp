#include "companion/windows/Companion.h"

// mapi.h needs the types windows.h declares.
#include <windows.h>

#include <mapi.h>

#include "companion/AttachmentSplit.h"
#include "companion/NoticeText.h"
#include "companion/windows/CommandTail.h"
#include "companion/windows/MapiMail.h"
#include "companion/windows/WideText.h"

namespace kobanto::companion {
namespace {

// The pictures grouped by folder, folders in the order of their first picture.
struct Folder {
  std::wstring path;
  std::vector<std::wstring> files;
};

std::vector<Folder> FoldersOf(const std::vector<std::string>& paths) {
  std::vector<Folder> folders;
  for (const std::string& ansi : paths) {
    const std::wstring path = WideFrom(CP_ACP, ansi);
    const std::size_t slash = path.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? L"." : path.substr(0, slash);
    auto it = folders.begin();
    while (it != folders.end() && it->path != folder) ++it;
    if (it == folders.end()) it = folders.insert(folders.end(), Folder{folder, {}});
    it->files.push_back(path);
  }
  return folders;
}

// No mail program takes the files: an empty new message, the pictures selected in their folders,
// and a message that says how to attach them by hand.
void HandOverByHand(const std::vector<std::string>& paths, CompanionHost& host) {
  const bool opened = host.desktop.OpenNewMessage();
  const std::vector<Folder> folders = FoldersOf(paths);
  bool shown = true;
  for (const Folder& folder : folders) {
    shown = host.desktop.ShowSelected(folder.path, folder.files) && shown;
  }
  if (shown) {
    host.notice.Show(std::string(opened ? kDragIntoOpenMessage : kDragIntoYourMail));
    return;
  }
  std::string text(kPicturesAreIn);
  for (const Folder& folder : folders) text += "\n" + Utf8From(folder.path);
  host.notice.Show(text);
}

bool IsCompanionStatus(unsigned long status) { return status <= kMailFailed; }

// Hands the mail to the other companion; its status when it ended as a companion does (it then
// told the user whatever there was to tell), nothing when it is missing or crashed.
std::optional<int> HandToOther(std::string_view parameters, CompanionHost& host) {
  const std::optional<unsigned long> status = host.other.Run(parameters);
  if (status && IsCompanionStatus(*status)) return static_cast<int>(*status);
  return std::nullopt;
}

}  // namespace

int RunCompanion(std::string_view commandLine, CompanionHost& host) {
  const std::string_view parameters = CommandTail(commandLine);
  const std::vector<std::string> paths = SplitAttachmentString(parameters);
  if (paths.empty()) {
    host.notice.Show("添付するファイルがありません");
    return kNothingToAttach;
  }
  // A provider of the other bitness cannot be loaded here; the other companion can. Only when it
  // is missing or crashed is the mail tried here (the system's MAPI may still reach the provider).
  const std::optional<bool> needsOther = host.other.ProviderNeedsIt();
  if (needsOther.value_or(false)) {
    if (const std::optional<int> status = HandToOther(parameters, host)) return *status;
  }
  const MailResult result = SendWithMapi(paths, host.mapiLibrary);
  // MAPI_E_FAILURE is what a call across bitness ends in; when the provider's bitness could not
  // be told, the other companion gets its chance too.
  if (!needsOther && result.outcome == MailOutcome::Failed && result.code == MAPI_E_FAILURE) {
    if (const std::optional<int> status = HandToOther(parameters, host)) return *status;
  }
  switch (result.outcome) {
    case MailOutcome::Opened:
    case MailOutcome::Cancelled:
      return kMailOpened;
    case MailOutcome::NoMapi:
      HandOverByHand(paths, host);
      return kNoMapi;
    case MailOutcome::Failed:
      break;
  }
  HandOverByHand(paths, host);
  return kMailFailed;
}

}  // namespace kobanto::companion
