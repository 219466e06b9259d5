/*
 * Starts the program under test as a child process and drives its settings window from outside,
 * through window messages and window enumeration. The waits for windows poll every kPoll
 * milliseconds for at most kPatience and stop early once the process has ended, so a program that
 * dies fails fast instead of stalling. Controls are found by dialog ID, 100 plus the Control
 * value, always under window_. That makes WaitForWindow, run by the constructor unless told
 * otherwise, a precondition of every control accessor.
 */
#include "tests/windows/settings_window/WindowDriver.h"

#include <commctrl.h>

#include <stdexcept>

namespace kobanto::test {
namespace {

// Long enough for a cold Wine session; the waits end as soon as what they wait for is there.
constexpr DWORD kPatience = 60000;
// The pause between checks in every polling loop; with kPatience this allows up to 1200 checks.
constexpr DWORD kPoll = 50;

// A null caption or className matches any window; except excludes one window; found holds the
// first match, or null.
struct Search {
  DWORD processId;
  const wchar_t* caption;
  const wchar_t* className;
  HWND except;
  HWND found;
};

// Skips windows of other processes, the excepted window and hidden windows, then compares caption
// and class exactly. Returning FALSE stops the enumeration at the first match.
BOOL CALLBACK FindWindowOf(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  DWORD owner = 0;
  ::GetWindowThreadProcessId(window, &owner);
  if (owner != search->processId || window == search->except || !::IsWindowVisible(window)) {
    return TRUE;
  }
  // One buffer serves both checks; a caption or class longer than 255 characters is cut before
  // comparing.
  wchar_t text[256] = {};
  if (search->caption) {
    ::GetWindowTextW(window, text, 256);
    if (std::wstring(text) != search->caption) return TRUE;
  }
  if (search->className) {
    ::GetClassNameW(window, text, 256);
    if (std::wstring(text) != search->className) return TRUE;
  }
  search->found = window;
  return FALSE;
}

// found is cleared on each pass so a stale match is never returned. The wait on the process handle
// doubles as the poll pause and returns null as soon as the program exits.
HWND WaitFor(Search search, HANDLE process) {
  for (DWORD waited = 0; waited < kPatience; waited += kPoll) {
    search.found = nullptr;
    ::EnumWindows(&FindWindowOf, reinterpret_cast<LPARAM>(&search));
    if (search.found) return search.found;
    if (::WaitForSingleObject(process, kPoll) == WAIT_OBJECT_0) return nullptr;
  }
  return nullptr;
}

BOOL CALLBACK CollectStatic(HWND child, LPARAM data) {
  wchar_t className[64] = {};
  ::GetClassNameW(child, className, 64);
  // The comparison is exact and case-sensitive; children of other classes are skipped.
  if (std::wstring(className) == L"Static") {
    const int length = ::GetWindowTextLengthW(child);
    // One extra character for the terminator. Resizing to the count actually copied drops it and
    // copes with text shorter than the length first reported.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(child, text.data(), length + 1)));
    if (!text.empty()) reinterpret_cast<std::vector<std::wstring>*>(data)->push_back(text);
  }
  return TRUE;
}

}  // namespace

// For example, KOBANTO_EXE "/build/Kobanto.exe" becomes "Z:\build\Kobanto.exe".
std::string ProgramUnderTest() {
  // The build gives the program's path in the build machine's terms; Wine's Z: drive is its root.
  std::string path = "Z:" + std::string(KOBANTO_EXE);
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

RunningProgram::RunningProgram(const std::string& exeFolder, bool waitForWindow,
                               const std::string& arguments) {
  const std::string exe = exeFolder + "\\Kobanto.exe";
  // Quotes keep a path with spaces as one argument; the arguments are appended after a space only
  // when given.
  std::string commandLine = "\"" + exe + "\"" + (arguments.empty() ? "" : " " + arguments);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  if (!::CreateProcessA(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        exeFolder.c_str(), &startup, &process_)) {
    throw std::runtime_error("cannot start " + exe);
  }
  if (waitForWindow && !WaitForWindow()) {
    throw std::runtime_error("the settings window did not appear");
  }
}

bool RunningProgram::WaitForWindow() {
  // Matches on the caption alone, of any class.
  window_ = WaitFor({process_.dwProcessId, kCaption, nullptr, nullptr, nullptr}, process_.hProcess);
  if (!window_) return false;
  // Wait until the program takes messages, so that what is posted next is handled in order.
  DWORD_PTR answer = 0;
  ::SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, kPatience, &answer);
  return true;
}

RunningProgram::~RunningProgram() {
  // Ends a still-running program with status 99 and waits for it before the handles are closed.
  if (Running()) {
    ::TerminateProcess(process_.hProcess, 99);
    ::WaitForSingleObject(process_.hProcess, kPatience);
  }
  ::CloseHandle(process_.hThread);
  ::CloseHandle(process_.hProcess);
}

HWND RunningProgram::Item(Control control) const {
  HWND item = ::GetDlgItem(window_, 100 + static_cast<int>(control));
  if (!item) throw std::runtime_error("no such control in the window");
  return item;
}

std::wstring RunningProgram::Text(Control control) const {
  HWND item = Item(control);
  // Text beyond 4095 characters is cut.
  wchar_t text[4096] = {};
  ::SendMessageW(item, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text));
  return text;
}

void RunningProgram::SetText(Control control, const std::wstring& text) const {
  ::SendMessageW(Item(control), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

bool RunningProgram::Checked(Control control) const {
  return ::SendMessageW(Item(control), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool RunningProgram::Enabled(Control control) const {
  return ::IsWindowEnabled(Item(control)) != FALSE;
}

int RunningProgram::Position(Control control) const {
  return static_cast<int>(::SendMessageW(Item(control), TBM_GETPOS, 0, 0));
}

RECT RunningProgram::Place(HWND control) const {
  RECT frame{};
  ::GetWindowRect(control, &frame);
  ::MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&frame), 2);
  // right and bottom carry width and height: a control spanning (10,20) to (110,45) gives
  // {10,20,100,25}.
  return {frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top};
}

HWND RunningProgram::Focus() const {
  Activate();
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  ::GetGUIThreadInfo(process_.dwThreadId, &info);
  return info.hwndFocus;
}

void RunningProgram::Activate() const {
  // Repeats SetForegroundWindow until the settings window is active and some control has the
  // focus; it returns silently if the program ends or patience runs out.
  for (DWORD waited = 0; waited < kPatience && Running(); waited += kPoll) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    ::GetGUIThreadInfo(process_.dwThreadId, &info);
    if (info.hwndActive == window_ && info.hwndFocus) return;
    ::SetForegroundWindow(window_);
    ::Sleep(kPoll);
  }
}

void RunningProgram::Click(Control control) const { ::SendMessageW(Item(control), BM_CLICK, 0, 0); }

void RunningProgram::PostClick(Control control) const {
  ::PostMessageW(Item(control), BM_CLICK, 0, 0);
}

// lParam 1 is a repeat count of one; 0xC0000001 adds the previous-state and transition bits of a
// key release.
void RunningProgram::Key(HWND control, WPARAM key) const {
  ::SendMessageW(control, WM_KEYDOWN, key, 1);
  ::SendMessageW(control, WM_KEYUP, key, 0xC0000001);
}

void RunningProgram::LoopKey(HWND control, WPARAM key) const {
  // The dialog keys act on the focus, which only the active window has.
  Activate();
  ::PostMessageW(control, WM_KEYDOWN, key, 1);
  ::PostMessageW(control, WM_KEYUP, key, 0xC0000001);
  // Posted messages are taken in order: once a position posted after the key is in place, the key
  // is handled. The position is put back the same way; positions set by messages raise nothing.
  HWND probe = ::GetDlgItem(window_, 100 + static_cast<int>(Control::TrackBarCompress));
  if (!probe) return;  // the key ended the program
  const auto position = [probe] { return ::SendMessageW(probe, TBM_GETPOS, 0, 0); };
  const LRESULT before = position();
  // Position 100 gives 99, position 40 gives 41; the target always differs from before, so seeing
  // it proves the earlier posted keys were handled.
  const LRESULT target = before < 100 ? before + 1 : before - 1;
  for (LRESULT wanted : {target, before}) {
    ::PostMessageW(probe, TBM_SETPOS, TRUE, wanted);
    // Stops waiting if the trackbar is destroyed meanwhile.
    for (DWORD waited = 0; waited < kPatience && ::IsWindow(probe); waited += kPoll) {
      if (position() == wanted) break;
      ::Sleep(kPoll);
    }
  }
}

void RunningProgram::CloseBox() const { ::PostMessageW(window_, WM_SYSCOMMAND, SC_CLOSE, 0); }

DWORD RunningProgram::WaitForExit() const {
  // A timeout yields STILL_ACTIVE, the same value GetExitCodeProcess reports for a process still
  // running.
  if (::WaitForSingleObject(process_.hProcess, kPatience) != WAIT_OBJECT_0) return STILL_ACTIVE;
  DWORD status = 0;
  ::GetExitCodeProcess(process_.hProcess, &status);
  return status;
}

bool RunningProgram::Running() const {
  // A zero-length wait: the handle is not yet signalled while the process runs.
  return ::WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT;
}

HWND RunningProgram::VisibleWindowCaptioned(const wchar_t* caption) const {
  Search search{process_.dwProcessId, caption, nullptr, nullptr, nullptr};
  ::EnumWindows(&FindWindowOf, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND RunningProgram::WaitForWindowCaptioned(const wchar_t* caption) const {
  return WaitFor({process_.dwProcessId, caption, nullptr, nullptr, nullptr}, process_.hProcess);
}

HWND RunningProgram::WaitForWindowOfClass(const wchar_t* className) const {
  // The settings window is excluded, so a second window of the same class is what is found.
  return WaitFor({process_.dwProcessId, nullptr, className, window_, nullptr}, process_.hProcess);
}

std::vector<std::wstring> RunningProgram::StaticTexts(HWND window) {
  std::vector<std::wstring> texts;
  ::EnumChildWindows(window, &CollectStatic, reinterpret_cast<LPARAM>(&texts));
  return texts;
}

}  // namespace kobanto::test
