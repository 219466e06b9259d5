#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kobanto::test {

// Text written in UTF-8 in a test, as the ANSI (code page 932) bytes the programs meet.
std::string Ansi(const std::string& utf8);
std::wstring Wide(const std::string& utf8);

// A Linux path as Wine shows it to Windows programs: on drive Z:.
std::string WindowsPath(const std::string& unixPath);

// The folder of the running test program, with its final "\".
std::string TestProgramFolder();

// A fresh file name in the temporary folder; the file does not exist.
std::string FreshTempPath(const std::string& prefix);
// A fresh empty folder in the temporary folder, without a final "\".
std::string FreshTempFolder(const std::string& prefix);

bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
std::optional<std::string> ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);

// Writes the start of a Windows DLL of the given machine type: as much of its headers as tells a
// reader its bitness, nothing that would load.
void WriteProgramHeader(const std::string& path, WORD machine);

// A small JPEG picture of width x height, made with libjpeg.
void WriteTestJpeg(const std::string& path, int width, int height);
// The width and height in a JPEG file's header; nothing when it is no JPEG.
std::optional<std::pair<int, int>> JpegSize(const std::string& path);

// A folder the shell names (CSIDL_...), without a final "\".
std::string ShellFolder(int csidl);

// The target program and working folder of a shortcut, read with the shell's IShellLink.
struct ShortcutTarget {
  std::string path;
  std::string workingFolder;
};
std::optional<ShortcutTarget> ReadShortcut(const std::string& lnkPath);

// What the recording MAPI provider (RecordingMapi.cpp) received; nothing when it was not called.
struct MapiRecord {
  unsigned long flags = 0;
  unsigned long recipients = 0;
  std::vector<std::pair<std::string, std::string>> files;  // path name, file name
};
std::optional<MapiRecord> ReadMapiRecord(const std::string& path);
// The record once a program not waited for has written it whole; nothing after timeoutMs.
std::optional<MapiRecord> AwaitMapiRecord(const std::string& path, DWORD timeoutMs = 60000);

// Makes the recording provider (kobanto_mapi_recorder.dll beside the test program) the default
// mail client of the prefix, as Windows finds a mail program's MAPI: HKLM\Software\Clients\Mail
// names the client, and the client's key its DLLPath. Every run of the companion in this prefix
// then reaches the recorder, never a real mail program.
void RegisterRecordingMailClient();
// Makes the default mail client's provider the DLL at dllPath instead, until it ends (the
// recording provider again then). Tests that change the default client hold the ctest resource
// lock "kobanto_mail_client", as do all tests that mail through the recorder.
class DefaultMailProvider {
 public:
  explicit DefaultMailProvider(const std::string& dllPath);
  ~DefaultMailProvider();
  DefaultMailProvider(const DefaultMailProvider&) = delete;
  DefaultMailProvider& operator=(const DefaultMailProvider&) = delete;
};

// Makes program the handler of the mailto: protocol in the prefix, as the shell finds it
// (HKLM\Software\Classes\mailto, which Wine reads), started with the link as its one argument.
void RegisterMailtoHandler(const std::string& program);

// What the stand-in program (CommandRecorder.cpp) recorded, one entry per run: its file name and
// its parameters as given; empty when it did not run.
struct RecordedCommand {
  std::string program;
  std::string parameters;
  bool operator==(const RecordedCommand&) const = default;
};
std::vector<RecordedCommand> ReadCommandRecord(const std::string& path);
// The record once it holds count runs; what it holds after timeoutMs otherwise.
std::vector<RecordedCommand> AwaitCommandRecord(const std::string& path, std::size_t count,
                                                DWORD timeoutMs = 30000);

// A started program; the handle is closed with it, and a program still running then is ended.
class Started {
 public:
  explicit Started(HANDLE process) : process_(process) {}
  Started(Started&& other) noexcept : process_(std::exchange(other.process_, nullptr)) {}
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;
  ~Started();

  DWORD Id() const { return ::GetProcessId(process_); }
  // Waits for the program's end (at most timeoutMs) and gives its exit status, nothing on timeout.
  std::optional<DWORD> Wait(DWORD timeoutMs = 60000) const;

 private:
  HANDLE process_;
};

// Starts program as Kobanto's hand-off does (ShellExecute, default verb, the parameters as they
// stand, no working folder, SW_SHOW), keeping its process to wait for.
Started ShellStart(const std::string& program, const std::string& parameters);

// Starts commandLine with CreateProcessA in folder (none: the current one).
Started CreateStart(const std::string& commandLine, const std::string& folder = "");

// The text of the message box captioned caption that process id shows, read as a user would see
// it, after which its OK button is pressed; nothing when no such box appeared in timeoutMs.
std::optional<std::wstring> AnswerMessageBox(DWORD processId, const std::wstring& caption,
                                             DWORD timeoutMs = 30000);

// The version a program's version information gives ("1.0"); nothing when it has none.
std::optional<std::string> ProgramVersion(const std::string& program);
// How many icons a program holds.
unsigned IconCount(const std::string& program);

// Asks every visible top-level window of process id to close, as its close box does.
void CloseWindowsOf(DWORD processId);

}  // namespace kobanto::test
