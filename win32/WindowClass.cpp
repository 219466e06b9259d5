/*
 * Registers the program's ANSI window classes and turns a refused registration, or a null window
 * handle, into EOutOfResources naming the class.
 */
#include "win32/WindowClass.h"

#include <string>

#include "platform/Errors.h"

namespace kobanto::win32 {

void RegisterWindowClass(const WindowClass& windowClass) {
  WNDCLASSEXA registered{};
  registered.cbSize = sizeof registered;
  registered.lpfnWndProc = windowClass.procedure;
  registered.hInstance = ::GetModuleHandleA(nullptr);
  if (windowClass.dialogFace) {
    // The cursor and brush are set only for dialogFace; a hidden helper class leaves both null.
    registered.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    // The class brush takes a system colour index plus one.
    registered.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  }
  if (windowClass.programIcon) {
    // Resource 1: the program's icon (cmake/KobantoWindowsResources.cmake).
    registered.hIcon = ::LoadIconA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1));
  }
  registered.lpszClassName = windowClass.name;
  // A class that already exists counts as registered; GetLastError is read straight after the
  // failed call.
  if (::RegisterClassExA(&registered) || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS) return;
  throw EOutOfResources(MessageText(msg::kWindowClassRegister, windowClass.name));
}

HWND CheckedWindow(HWND window, std::string_view className) {
  if (!window) throw EOutOfResources(MessageText(msg::kWindowCreate, className));
  return window;
}

HWND CheckedWindow(HWND window, std::wstring_view className) {
  // The system's class names are ASCII.
  std::string narrow;
  // Each UTF-16 unit is cut to one char, which leaves ASCII names unchanged.
  for (wchar_t c : className) narrow += static_cast<char>(c);
  return CheckedWindow(window, narrow);
}

}  // namespace kobanto::win32
