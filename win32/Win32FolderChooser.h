#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "platform/FolderChooser.h"

namespace kobanto::win32 {

// The shell's folder-browse dialog (SHBrowseForFolderW): the whole namespace from the desktop, the
// title above the tree, no folder preselected, file-system folders only. It is owned by the
// application's owner window, a hidden window of no size that is moved to the top-left corner of
// the window it is shown over; that window takes no input while the dialog is open.
//
// The shell gives the folder in UTF-16. A folder the ANSI code page holds exactly is answered as
// host text. Any other is answered with "?" for each character the code page lacks, and the
// chooser keeps its exact name: the settings window shows that name (ExactFolder), and refuses to
// store it on OK, rather than storing a "?" or a look-alike letter that names another folder.
class Win32FolderChooser : public FolderChooser {
 public:
  Win32FolderChooser() = default;
  Win32FolderChooser(const Win32FolderChooser&) = delete;
  Win32FolderChooser& operator=(const Win32FolderChooser&) = delete;
  ~Win32FolderChooser() override;

  // Throws EOutOfResources when the system creates no owner window (win32/WindowClass.h).
  std::optional<std::string> Choose(FormWindow& over, const std::string& title) override;

  // The exact name of the last chosen folder when answer is the stand-in given for it.
  std::optional<std::wstring> ExactFolder(const std::string& answer) const;

  // The owner window of the dialog (nothing before the first Choose).
  HWND Owner() const { return owner_; }

 private:
  HWND OwnerWindow();

  HWND owner_ = nullptr;
  bool comStarted_ = false;
  std::optional<std::pair<std::string, std::wstring>> inexact_;
};

// A folder path from the shell as the chooser answers it: host text, and whether the ANSI code
// page holds it exactly.
struct FolderAnswer {
  std::string hostText;
  bool exact;
};
FolderAnswer AnswerFor(const std::wstring& folder);

}  // namespace kobanto::win32
