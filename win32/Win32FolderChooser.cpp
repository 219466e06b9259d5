/*
 * Shows the shell's folder-browse dialog and returns the chosen folder as ANSI host text. On first
 * use, Choose starts COM and creates a hidden owner window, which is reused afterwards. While the
 * dialog is open, the window it is shown over is disabled. When the path does not convert exactly,
 * Choose keeps the pair of answered text and UTF-16 path so that ExactFolder can give the exact
 * path back. The destructor destroys the owner window and balances a successful CoInitialize.
 */
#include "win32/Win32FolderChooser.h"

#include <objbase.h>
#include <shlobj.h>

#include "platform/windows/AnsiText.h"
#include "win32/ControlText.h"
#include "win32/FormWindow.h"
#include "win32/WindowClass.h"

namespace kobanto::win32 {
namespace {

constexpr char kOwnerClass[] = "KobantoOwner";

// Keeps a window from taking input while a modal dialog that it does not own is open, and gives
// it back the activation afterwards.
class InputBlocked {
 public:
  explicit InputBlocked(HWND window) : window_(window) {
    if (window_) ::EnableWindow(window_, FALSE);
  }
  // Re-enabling comes first because a disabled window cannot take the activation.
  ~InputBlocked() {
    if (!window_) return;
    ::EnableWindow(window_, TRUE);
    ::SetActiveWindow(window_);
  }
  InputBlocked(const InputBlocked&) = delete;
  InputBlocked& operator=(const InputBlocked&) = delete;

 private:
  HWND window_;
};

// The item list the dialog returns, freed with the shell's allocator.
struct ItemList {
  PIDLIST_ABSOLUTE items = nullptr;
  // Frees the list on every return path out of Choose, including the early ones.
  ~ItemList() {
    if (items) ::CoTaskMemFree(items);
  }
};

}  // namespace

FolderAnswer AnswerFor(const std::wstring& folder) {
  if (auto exact = windows::Narrow(folder, windows::AnsiCodePage())) return {*exact, true};
  return {LossyHostText(folder), false};
}

// CoUninitialize only when CoInitialize succeeded, S_FALSE included, so each start is matched
// once.
Win32FolderChooser::~Win32FolderChooser() {
  if (owner_) ::DestroyWindow(owner_);
  if (comStarted_) ::CoUninitialize();
}

HWND Win32FolderChooser::OwnerWindow() {
  if (owner_) return owner_;
  // A hidden window of no size that only owns the dialog: no background, cursor or icon.
  RegisterWindowClass({kOwnerClass, &::DefWindowProcA, false, false});
  owner_ =
      CheckedWindow(::CreateWindowExA(WS_EX_TOOLWINDOW, kOwnerClass, "Kobanto", WS_POPUP, 0, 0, 0,
                                      0, nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr),
                    kOwnerClass);
  return owner_;
}

std::optional<std::string> Win32FolderChooser::Choose(FormWindow& over, const std::string& title) {
  // A failed start is retried on the next Choose.
  if (!comStarted_) comStarted_ = SUCCEEDED(::CoInitialize(nullptr));
  HWND overWindow = nullptr;
  // If over is not a FormWindowBase, overWindow stays null; nothing is disabled and the owner
  // keeps its old position.
  if (auto* form = dynamic_cast<FormWindowBase*>(&over)) overWindow = form->Handle();
  HWND owner = OwnerWindow();
  if (owner && overWindow) {
    RECT frame{};
    ::GetWindowRect(overWindow, &frame);
    ::MoveWindow(owner, frame.left, frame.top, 0, 0, FALSE);
  }

  const std::wstring wideTitle = WideFromHost(title);
  BROWSEINFOW browse{};
  browse.hwndOwner = owner;
  browse.pidlRoot = nullptr;
  wchar_t displayName[MAX_PATH] = {};
  browse.pszDisplayName = displayName;
  browse.lpszTitle = wideTitle.c_str();
  browse.ulFlags = BIF_RETURNONLYFSDIRS;

  // Declared outside the block so the list outlives the InputBlocked scope, which ends as soon as
  // the dialog returns.
  ItemList chosen;
  {
    const InputBlocked blocked(overWindow);
    chosen.items = ::SHBrowseForFolderW(&browse);
  }
  if (!chosen.items) return std::nullopt;
  wchar_t path[MAX_PATH] = {};
  // An item with no file-system path, or an empty one, is answered like a cancel.
  if (!::SHGetPathFromIDListW(chosen.items, path) || path[0] == L'\0') return std::nullopt;

  const FolderAnswer answer = AnswerFor(path);
  if (answer.exact) {
    inexact_.reset();
  } else {
    // Replaces any earlier pair; an exact answer above clears it, so ExactFolder never matches an
    // older choice.
    inexact_.emplace(answer.hostText, path);
  }
  return answer.hostText;
}

std::optional<std::wstring> Win32FolderChooser::ExactFolder(const std::string& answer) const {
  // Matches only the text of the last inexact answer.
  if (inexact_ && inexact_->first == answer) return inexact_->second;
  return std::nullopt;
}

}  // namespace kobanto::win32
