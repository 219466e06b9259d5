// kobanto-probe: a small Windows program the end-to-end tests run under Wine, in the same prefix
// as the program under test, to do what only a Windows process can:
//
//   kobanto-probe acp                 prints the ANSI code page
//   kobanto-probe shortpath PATH      prints the 8.3 form of PATH (GetShortPathNameA)
//   kobanto-probe temppath            prints the Linux path of the folder GetTempPathA names
//   kobanto-probe dpi                 prints the screen's LOGPIXELSY (the display scale Wine gives)
//   kobanto-probe stay                keeps a hidden window until its standard input ends, and
//                                     prints "ready" once the window is made
//   kobanto-probe run [--hold FILE] [--timeout SECONDS] [--unicode] PROGRAM [ARGUMENT ...]
//
// run starts PROGRAM with every ARGUMENT in double quotes on its command line, as the shell's
// Send To menu passes paths, and watches its top-level windows until it ends. A message box
// captioned "Kobanto" is read and answered with OK; a window captioned "変換終了" that is still
// on screen after a box, or after a second without one, is measured and closed with its close
// box (WM_CLOSE). --hold keeps FILE open for writing, as an editor would, while the program runs.
// --unicode starts it as Explorer does, with a Unicode command line (CreateProcessW, the arguments
// as this probe received them in UTF-16), and prints every text in UTF-8 as the window holds it
// in UTF-16. It prints one line per observation, texts as the window gives them (code page 932,
// or UTF-8 with --unicode):
//
//   box TEXT                      the box's text, the report's line breaks taken out
//   box-lines N                   how many lines the box shows it in
//   box-icon shown|none           whether it shows an icon
//   box-buttons N TEXT            its push buttons, and the first one's text
//   box-owner none|window         whether a window owns it
//   box-others N                  the program's other visible top-level windows meanwhile
//   window CAPTION LEFT TOP WIDTH HEIGHT  the completion window before it is closed
//   exit STATUS                   the program's exit status
//   timeout                       it did not end in time and was ended
//
// stay keeps the prefix's Wine desktop up for a whole test run: without a program with a window,
// Wine ends its desktop process after each one and starts it again for the next, which costs
// every run of the program about a second and a half.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

// "変換終了" and "Kobanto" as a Japanese Windows spells window captions.
const char kCompletionCaption[] = "\x95\xCF\x8A\xB7\x8F\x49\x97\xB9";
const char kReportCaption[] = "Kobanto";
// The message box's text control, as Windows and Wine number it.
constexpr int kBoxTextId = 0xFFFF;

// Whether texts are read in UTF-16 and printed in UTF-8 (run --unicode).
bool unicodeTexts = false;

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length =
      ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, out.data(), length, nullptr, nullptr);
  return out;
}

std::string ClassOf(HWND window) {
  char name[256] = {};
  ::GetClassNameA(window, name, sizeof name);
  return name;
}

// A window's text, also across processes (WM_GETTEXT is marshalled by the system).
std::string TextOf(HWND window) {
  if (unicodeTexts) {
    wchar_t wide[4096] = {};
    DWORD_PTR length = 0;
    if (!::SendMessageTimeoutW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(wide),
                               SMTO_ABORTIFHUNG, 2000, &length)) {
      return {};
    }
    return Utf8(std::wstring(wide, length));
  }
  char text[4096] = {};
  DWORD_PTR length = 0;
  if (!::SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                             SMTO_ABORTIFHUNG, 2000, &length)) {
    return {};
  }
  return std::string(text, length);
}

struct WindowSearch {
  DWORD processId = 0;  // 0: every window enumerated
  std::vector<HWND> found;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<WindowSearch*>(data);
  DWORD owner = 0;
  ::GetWindowThreadProcessId(window, &owner);
  if (search->processId == 0 || owner == search->processId) search->found.push_back(window);
  return TRUE;
}

std::vector<HWND> TopLevelWindowsOf(DWORD processId) {
  WindowSearch search{processId, {}};
  ::EnumWindows(&CollectWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::vector<HWND> ChildrenOf(HWND parent) {
  WindowSearch search;
  ::EnumChildWindows(parent, &CollectWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

bool IsReportBox(HWND window) {
  return ::IsWindowVisible(window) && ClassOf(window) == "#32770" &&
         TextOf(window) == kReportCaption;
}

bool IsCompletionWindow(HWND window) {
  return TextOf(window) ==
         (unicodeTexts ? "\xE5\xA4\x89\xE6\x8F\x9B\xE7\xB5\x82\xE4\xBA\x86" : kCompletionCaption);
}

std::string BoxText(HWND box) {
  if (HWND text = ::GetDlgItem(box, kBoxTextId)) return TextOf(text);
  for (HWND child : ChildrenOf(box)) {
    if (ClassOf(child) == "Static" && !TextOf(child).empty()) return TextOf(child);
  }
  return {};
}

// Icons are the box's own process's objects, so which icon it is cannot be told from here.
const char* BoxIcon(HWND box) {
  for (HWND child : ChildrenOf(box)) {
    if (ClassOf(child) == "Static" && ::SendMessageA(child, STM_GETICON, 0, 0) != 0) {
      return "shown";
    }
  }
  return "none";
}

void Line(const std::string& key, const std::string& value) {
  std::printf("%s %s\n", key.c_str(), value.c_str());
  std::fflush(stdout);
}

// The report breaks a long text into lines; the message itself holds no line end. The text is
// printed on one line with those breaks taken out, and the number of lines beside it.
std::string JoinedLines(const std::string& text, int& lineCount) {
  std::string joined;
  lineCount = 1;
  for (char c : text) {
    if (c == '\n') ++lineCount;
    if (c != '\n' && c != '\r') joined += c;
  }
  return joined;
}

void ReportBox(HWND box, DWORD processId) {
  int lineCount = 0;
  Line("box", JoinedLines(BoxText(box), lineCount));
  Line("box-lines", std::to_string(lineCount));
  Line("box-icon", BoxIcon(box));
  int buttons = 0;
  std::string firstButton;
  for (HWND child : ChildrenOf(box)) {
    if (ClassOf(child) != "Button" || !::IsWindowVisible(child)) continue;
    if (buttons++ == 0) firstButton = TextOf(child);
  }
  Line("box-buttons", std::to_string(buttons) + " " + firstButton);
  Line("box-owner", ::GetWindow(box, GW_OWNER) ? "window" : "none");
  int others = 0;
  for (HWND window : TopLevelWindowsOf(processId)) {
    if (window != box && ::IsWindowVisible(window)) ++others;
  }
  Line("box-others", std::to_string(others));
}

void ReportAndClose(HWND window) {
  RECT r{};
  ::GetWindowRect(window, &r);
  Line("window", TextOf(window) + " " + std::to_string(r.left) + " " + std::to_string(r.top) + " " +
                     std::to_string(r.right - r.left) + " " + std::to_string(r.bottom - r.top));
  ::PostMessageA(window, WM_CLOSE, 0, 0);
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The command line of PROGRAM and its arguments (from index first of this probe's arguments on),
// each in double quotes, in UTF-16 as this probe received them.
std::wstring WideCommandLine(int first) {
  int count = 0;
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::wstring line;
  for (int a = first; wide && a < count; ++a) {
    if (!line.empty()) line += L' ';
    line += L"\"" + std::wstring(wide[a]) + L"\"";
  }
  if (wide) ::LocalFree(wide);
  return line;
}

int Run(int argc, char** argv) {
  int i = 2;
  const char* hold = nullptr;
  int timeoutSeconds = 60;
  for (; i + 1 < argc && argv[i][0] == '-' && argv[i][1] == '-'; i += 2) {
    const std::string option = argv[i];
    if (option == "--hold") {
      hold = argv[i + 1];
    } else if (option == "--timeout") {
      timeoutSeconds = std::atoi(argv[i + 1]);
    } else if (option == "--unicode") {
      unicodeTexts = true;
      --i;  // takes no value
    } else {
      std::fprintf(stderr, "kobanto-probe: unknown option %s\n", option.c_str());
      return 2;
    }
  }
  if (i >= argc) {
    std::fprintf(stderr, "kobanto-probe: run needs a program\n");
    return 2;
  }
  std::string commandLine = Quoted(argv[i]);
  for (int a = i + 1; a < argc; ++a) commandLine += " " + Quoted(argv[a]);

  HANDLE held = INVALID_HANDLE_VALUE;
  if (hold) {
    held = ::CreateFileA(hold, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (held == INVALID_HANDLE_VALUE) {
      std::fprintf(stderr, "kobanto-probe: cannot hold %s open (%lu)\n", hold, ::GetLastError());
      return 2;
    }
  }

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  STARTUPINFOW startupW{};
  startupW.cb = sizeof startupW;
  PROCESS_INFORMATION process{};
  std::wstring wideLine = WideCommandLine(i);
  const BOOL started = unicodeTexts
                           ? ::CreateProcessW(nullptr, wideLine.data(), nullptr, nullptr, FALSE, 0,
                                              nullptr, nullptr, &startupW, &process)
                           : ::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE,
                                              0, nullptr, nullptr, &startup, &process);
  if (!started) {
    std::fprintf(stderr, "kobanto-probe: cannot start %s (%lu)\n", argv[i], ::GetLastError());
    return 2;
  }
  ::CloseHandle(process.hThread);

  const ULONGLONG start = ::GetTickCount64();
  const ULONGLONG deadline = start + static_cast<ULONGLONG>(timeoutSeconds) * 1000;
  std::set<HWND> answered, closed;
  ULONGLONG completionSeenSince = 0;
  bool ended = false;
  while (!(ended = ::WaitForSingleObject(process.hProcess, 20) == WAIT_OBJECT_0)) {
    if (::GetTickCount64() > deadline) break;
    bool boxOpen = false;
    for (HWND window : TopLevelWindowsOf(process.dwProcessId)) {
      if (!answered.count(window) && IsReportBox(window)) {
        ReportBox(window, process.dwProcessId);
        answered.insert(window);
        ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        boxOpen = true;
      }
    }
    if (boxOpen) continue;
    for (HWND window : TopLevelWindowsOf(process.dwProcessId)) {
      if (closed.count(window) || !::IsWindowVisible(window) || !IsCompletionWindow(window)) {
        continue;
      }
      if (completionSeenSince == 0) completionSeenSince = ::GetTickCount64();
      // After a successful run the window is on screen for an instant only; it is closed here
      // only when it stays, as it does after an error report.
      if (!answered.empty() || ::GetTickCount64() - completionSeenSince > 1000) {
        ReportAndClose(window);
        closed.insert(window);
      }
    }
  }
  int status = 0;
  if (ended) {
    DWORD code = 0;
    ::GetExitCodeProcess(process.hProcess, &code);
    Line("exit", std::to_string(code));
  } else {
    Line("timeout", "");
    ::TerminateProcess(process.hProcess, 99);
    ::WaitForSingleObject(process.hProcess, 5000);
    status = 1;
  }
  ::CloseHandle(process.hProcess);
  if (held != INVALID_HANDLE_VALUE) ::CloseHandle(held);
  return status;
}

// Wine's own export that names the Linux file behind a Windows path.
int PrintTempPath() {
  char temp[MAX_PATH + 1] = {};
  if (!::GetTempPathA(sizeof temp, temp)) return 1;
  wchar_t wide[MAX_PATH + 1] = {};
  if (!::MultiByteToWideChar(CP_ACP, 0, temp, -1, wide, MAX_PATH + 1)) return 1;
  using UnixName = char*(CDECL*)(const wchar_t*);
  const auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  if (!unixName) return 1;
  char* name = unixName(wide);
  if (!name) return 1;
  std::string path = name;
  ::HeapFree(::GetProcessHeap(), 0, name);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  std::printf("%s\n", path.c_str());
  return 0;
}

DWORD WINAPI QuitAtEndOfInput(LPVOID mainThread) {
  char buffer[256];
  DWORD got = 0;
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  while (::ReadFile(input, buffer, sizeof buffer, &got, nullptr) && got > 0) {
  }
  ::PostThreadMessageA(static_cast<DWORD>(reinterpret_cast<UINT_PTR>(mainThread)), WM_QUIT, 0, 0);
  return 0;
}

int Stay() {
  const HWND window = ::CreateWindowExA(0, "STATIC", "kobanto-probe", WS_POPUP, 0, 0, 1, 1, nullptr,
                                        nullptr, ::GetModuleHandleA(nullptr), nullptr);
  if (!window) return 1;
  // Wine's desktop is up now (the window needed it): the test may go on.
  std::printf("ready\n");
  std::fflush(stdout);
  const auto mainThread = reinterpret_cast<LPVOID>(static_cast<UINT_PTR>(::GetCurrentThreadId()));
  const HANDLE reader = ::CreateThread(nullptr, 0, &QuitAtEndOfInput, mainThread, 0, nullptr);
  if (!reader) return 1;
  MSG message{};
  while (::GetMessageA(&message, nullptr, 0, 0) > 0) ::DispatchMessageA(&message);
  ::DestroyWindow(window);
  ::CloseHandle(reader);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Lines end in "\n" alone, and texts pass as the bytes they are.
  ::_setmode(::_fileno(stdout), _O_BINARY);
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "acp") {
    std::printf("%u\n", ::GetACP());
    return 0;
  }
  if (command == "shortpath" && argc == 3) {
    char shortPath[MAX_PATH * 2] = {};
    const DWORD length = ::GetShortPathNameA(argv[2], shortPath, sizeof shortPath);
    if (length == 0 || length >= sizeof shortPath) return 1;
    std::printf("%s\n", shortPath);
    return 0;
  }
  if (command == "temppath") return PrintTempPath();
  if (command == "dpi") {
    HDC screen = ::GetDC(nullptr);
    std::printf("%d\n", ::GetDeviceCaps(screen, LOGPIXELSY));
    ::ReleaseDC(nullptr, screen);
    return 0;
  }
  if (command == "stay") return Stay();
  if (command == "run") return Run(argc, argv);
  std::fprintf(stderr,
               "usage: kobanto-probe acp | shortpath PATH | run [--hold FILE] [--timeout S] "
               "PROGRAM [ARGUMENT ...]\n");
  return 2;
}
