#pragma once

#include <windows.h>

#include <memory>
#include <string_view>
#include <type_traits>

namespace kobanto::win32 {

// A window class of the program's own windows.
struct WindowClass {
  const char* name;
  WNDPROC procedure;
  // The dialog face as background and the arrow cursor, as a window the user sees has; neither
  // for a hidden helper window.
  bool dialogFace;
  // The program's icon (its icon resource 1) in the frame and the task bar.
  bool programIcon;
};

// Registers the class for this process (ANSI window procedure); registering it again does nothing.
// Throws EOutOfResources "ウィンドウ クラス %s を登録できません" (the class name) when the system
// refuses it.
void RegisterWindowClass(const WindowClass& windowClass);

// The window CreateWindowEx returned. A window the system did not create (a null handle) throws
// EOutOfResources "ウィンドウ %s を作成できません" (the class name), so that a window that cannot
// appear is an error the user is shown rather than a program waiting with nothing on screen.
HWND CheckedWindow(HWND window, std::string_view className);
HWND CheckedWindow(HWND window, std::wstring_view className);

struct FontDeleter {
  void operator()(HFONT font) const { ::DeleteObject(font); }
};
// A font the holder deletes.
using OwnedFont = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;

struct WindowDestroyer {
  void operator()(HWND window) const { ::DestroyWindow(window); }
};
// A window the holder destroys, with its children.
using OwnedWindow = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDestroyer>;

}  // namespace kobanto::win32
