/*
 * Drives the shell for the companion: COM is started for the object's lifetime, a new message goes
 * to the mailto: handler, and Explorer opens a folder with items selected through shell ID lists.
 */
#include "companion/windows/ShellDesktop.h"

#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <memory>

namespace kobanto::companion {
namespace {

struct IdListRelease {
  void operator()(ITEMIDLIST* list) const { ::CoTaskMemFree(list); }
};
using IdList = std::unique_ptr<ITEMIDLIST, IdListRelease>;

IdList Parse(const std::wstring& path) {
  PIDLIST_ABSOLUTE list = nullptr;
  // A path the shell cannot parse gives an empty IdList, which callers test for.
  if (FAILED(::SHParseDisplayName(path.c_str(), nullptr, &list, 0, nullptr))) return nullptr;
  return IdList(list);
}

}  // namespace

// comStarted_ is false when CoInitializeEx fails, so the destructor undoes only a start that
// succeeded.
ShellDesktop::ShellDesktop()
    : comStarted_(
          SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {
}

ShellDesktop::~ShellDesktop() {
  if (comStarted_) ::CoUninitialize();
}

// No dialog of the shell's own when nothing handles mailto: (the caller tells the user), and the
// handler is started before the call returns, since the companion ends soon after.
bool ShellDesktop::OpenNewMessage() {
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
  info.lpVerb = L"open";
  info.lpFile = L"mailto:";
  info.nShow = SW_SHOWNORMAL;
  return ::ShellExecuteExW(&info) != FALSE;
}

bool ShellDesktop::ShowSelected(const std::wstring& folder,
                                const std::vector<std::wstring>& paths) {
  const IdList folderList = Parse(folder);
  if (!folderList) return false;
  std::vector<IdList> items;
  for (const std::wstring& path : paths) {
    // Paths that do not parse are skipped. If paths are a and b and only b is missing, Explorer
    // still selects a, and the call fails only when none parses.
    if (IdList item = Parse(path)) items.push_back(std::move(item));
  }
  if (items.empty()) return false;
  std::vector<PCUITEMID_CHILD> selection;
  for (const IdList& item : items) selection.push_back(item.get());
  return SUCCEEDED(::SHOpenFolderAndSelectItems(
      folderList.get(), static_cast<UINT>(selection.size()), selection.data(), 0));
}

}  // namespace kobanto::companion
