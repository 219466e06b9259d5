/*
 * Test helpers for driving the Windows distribution under Wine: they convert text and paths, make
 * temporary files, register a recording mail client and a mailto handler, start processes and
 * answer their message boxes, and read back the records, pictures, version data and shortcuts that
 * the programs leave. Started owns each launched process handle and ends the process if it is
 * still running. The Await functions poll the Read functions every 100 ms until a record is
 * complete or a timeout passes. Registry writes go to both the 64-bit and the 32-bit views.
 */
#include "tests/windows/distribution/DistSupport.h"

#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>

#include <jpeglib.h>

#include "tests/support/JpegMaker.h"
#include "tests/support/TempDir.h"

namespace kobanto::test {

// Makes two passes: the first asks only for the UTF-16 length, the second fills a buffer of
// exactly that size. Empty input gives a size of 0 and an empty result.
std::wstring Wide(const std::string& utf8) {
  const int size =
      ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
  return wide;
}

// Goes through UTF-16 because the Windows API has no direct UTF-8 to ANSI conversion; the target
// is the active ANSI code page.
std::string Ansi(const std::string& utf8) {
  const std::wstring wide = Wide(utf8);
  const int size = ::WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string ansi(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), ansi.data(), size,
                        nullptr, nullptr);
  return ansi;
}

// For example, "/tmp/a b.jpg" becomes "Z:\tmp\a b.jpg".
std::string WindowsPath(const std::string& unixPath) {
  std::string path = "Z:" + unixPath;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

std::string TestProgramFolder() {
  char buffer[MAX_PATH];
  const DWORD size = ::GetModuleFileNameA(nullptr, buffer, MAX_PATH);
  std::string path(buffer, size);
  // The +1 keeps the final backslash; if the path had no backslash, npos+1 wraps to 0 and the
  // result is empty.
  return path.substr(0, path.find_last_of('\\') + 1);
}

namespace {

std::string TempFolder() {
  char buffer[MAX_PATH];
  const DWORD size = ::GetTempPathA(MAX_PATH, buffer);
  return std::string(buffer, size);
}

}  // namespace

// GetTempFileNameA with 0 creates the file to claim a unique name. Deleting it leaves a name that
// nothing occupies, which FreshTempFolder can then use for a directory.
std::string FreshTempPath(const std::string& prefix) {
  char buffer[MAX_PATH];
  if (!::GetTempFileNameA(TempFolder().c_str(), prefix.c_str(), 0, buffer)) {
    throw std::runtime_error("GetTempFileNameA failed");
  }
  ::DeleteFileA(buffer);
  return buffer;
}

std::string FreshTempFolder(const std::string& prefix) {
  const std::string path = FreshTempPath(prefix);
  if (!::CreateDirectoryA(path.c_str(), nullptr)) {
    throw std::runtime_error("cannot create " + path);
  }
  return path;
}

bool FileExists(const std::string& path) {
  return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  // Truncating makes a shorter rewrite replace the old file completely instead of leaving its tail
  // behind.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

// Builds a zero-filled 256-byte image. e_lfanew points to 0x80, where the 4-byte PE signature
// goes, so the file header follows at 0x80 + 4 = 0x84. That is enough for a reader to find
// Machine.
void WriteProgramHeader(const std::string& path, WORD machine) {
  std::string bytes(0x100, '\0');
  IMAGE_DOS_HEADER dos{};
  dos.e_magic = IMAGE_DOS_SIGNATURE;
  dos.e_lfanew = 0x80;
  std::memcpy(bytes.data(), &dos, sizeof dos);
  const DWORD signature = IMAGE_NT_SIGNATURE;
  std::memcpy(bytes.data() + 0x80, &signature, sizeof signature);
  IMAGE_FILE_HEADER header{};
  header.Machine = machine;
  header.Characteristics = IMAGE_FILE_DLL | IMAGE_FILE_EXECUTABLE_IMAGE;
  std::memcpy(bytes.data() + 0x84, &header, sizeof header);
  WriteWholeFile(path, bytes);
}

// The record is NUL-separated fields: "flags", value, "recipients", value, "files", count, then
// one path and one name per file. With count 2 there must be exactly 6 + 2*2 = 10 fields. A
// missing file gives nothing, and a partial file throws.
std::optional<MapiRecord> ReadMapiRecord(const std::string& path) {
  const std::optional<std::string> bytes = ReadWholeFile(path);
  if (!bytes) return std::nullopt;
  std::vector<std::string> fields;
  std::istringstream in(*bytes);
  for (std::string field; std::getline(in, field, '\0');) fields.push_back(field);
  if (fields.size() < 6 || fields[0] != "flags" || fields[2] != "recipients" ||
      fields[4] != "files") {
    throw std::runtime_error("unreadable MAPI record " + path);
  }
  MapiRecord record;
  // std::stoul throws on a field that is not a number. AwaitMapiRecord treats that like a short
  // record.
  record.flags = std::stoul(fields[1]);
  record.recipients = std::stoul(fields[3]);
  const unsigned long count = std::stoul(fields[5]);
  if (fields.size() != 6 + 2 * count) throw std::runtime_error("short MAPI record " + path);
  for (unsigned long i = 0; i < count; ++i) {
    record.files.emplace_back(fields[6 + 2 * i], fields[7 + 2 * i]);
  }
  return record;
}

std::optional<MapiRecord> AwaitMapiRecord(const std::string& path, DWORD timeoutMs) {
  const DWORD start = ::GetTickCount();
  for (;;) {
    try {
      // A half-written record makes ReadMapiRecord throw, and the throw is swallowed here so the
      // read is retried. A missing file just returns nothing and the loop keeps polling.
      if (std::optional<MapiRecord> record = ReadMapiRecord(path)) return record;
    } catch (const std::exception&) {
      // Still being written.
    }
    // The unsigned subtraction still gives the elapsed time when GetTickCount wraps past zero.
    if (::GetTickCount() - start > timeoutMs) return std::nullopt;
    ::Sleep(100);
  }
}

namespace {

void SetStringValue(HKEY key, const char* name, const std::string& value) {
  // The size counts the terminating NUL that REG_SZ data carries, for example 6 bytes for "hello".
  // A null name writes the key's default value.
  if (::RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>(value.size() + 1)) != ERROR_SUCCESS) {
    throw std::runtime_error("cannot write the registry value " + std::string(name ? name : ""));
  }
}

// The view flag is ORed into the access mask to pick the 64-bit or 32-bit registry. The caller
// must close the returned key.
HKEY CreateKey(HKEY parent, const char* name, REGSAM view = 0) {
  HKEY key = nullptr;
  if (::RegCreateKeyExA(parent, name, 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
    throw std::runtime_error("cannot create the registry key " + std::string(name));
  }
  return key;
}

// The registry views of 64-bit and of 32-bit programs, so that a companion and a mail provider of
// either bitness find the same settings; on a 32-bit system both are the one registry.
constexpr REGSAM kBothViews[] = {KEY_WOW64_64KEY, KEY_WOW64_32KEY};

}  // namespace

namespace {

// In each view, the Mail key's default value names the client, and the client's own key gives its
// DLLPath. The same client name is used, so a second call overwrites the first.
void RegisterMailClient(const std::string& dllPath) {
  for (const REGSAM view : kBothViews) {
    HKEY mail = CreateKey(HKEY_LOCAL_MACHINE, "Software\\Clients\\Mail", view);
    HKEY client =
        CreateKey(HKEY_LOCAL_MACHINE, "Software\\Clients\\Mail\\Kobanto Test Recorder", view);
    SetStringValue(mail, nullptr, "Kobanto Test Recorder");
    SetStringValue(client, "DLLPath", dllPath);
    ::RegCloseKey(client);
    ::RegCloseKey(mail);
  }
}

}  // namespace

void RegisterRecordingMailClient() {
  RegisterMailClient(TestProgramFolder() + "kobanto_mapi_recorder.dll");
}

DefaultMailProvider::DefaultMailProvider(const std::string& dllPath) {
  RegisterMailClient(dllPath);
}

// Puts the recording DLL back rather than whatever provider was registered before the constructor
// ran.
DefaultMailProvider::~DefaultMailProvider() { RegisterRecordingMailClient(); }

void RegisterMailtoHandler(const std::string& program) {
  for (const REGSAM view : kBothViews) {
    HKEY command =
        CreateKey(HKEY_LOCAL_MACHINE, "Software\\Classes\\mailto\\shell\\open\\command", view);
    // Quoting both the program and %1 keeps paths and links that contain spaces as single
    // arguments.
    SetStringValue(command, nullptr, "\"" + program + "\" \"%1\"");
    ::RegCloseKey(command);
  }
}

std::vector<RecordedCommand> ReadCommandRecord(const std::string& path) {
  std::vector<RecordedCommand> runs;
  const std::optional<std::string> bytes = ReadWholeFile(path);
  if (!bytes) return runs;
  // A last line without its line end is still being written.
  std::istringstream in(bytes->substr(0, bytes->rfind('\n') + 1));
  for (std::string line; std::getline(in, line);) {
    const std::size_t tab = line.find('\t');
    // The exception from a line without a tab is not caught in AwaitCommandRecord, so it reaches
    // the test.
    if (tab == std::string::npos) throw std::runtime_error("unreadable command record " + path);
    runs.push_back({line.substr(0, tab), line.substr(tab + 1)});
  }
  return runs;
}

std::vector<RecordedCommand> AwaitCommandRecord(const std::string& path, std::size_t count,
                                                DWORD timeoutMs) {
  const DWORD start = ::GetTickCount();
  for (;;) {
    std::vector<RecordedCommand> runs = ReadCommandRecord(path);
    // Returns the partial list once the timeout passes, so callers compare sizes themselves.
    if (runs.size() >= count || ::GetTickCount() - start > timeoutMs) return runs;
    ::Sleep(100);
  }
}

Started::~Started() {
  // A moved-from object holds null and owns nothing.
  if (!process_) return;
  // A program a failed test left waiting (a message box, say) must not outlive the test.
  if (::WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) ::TerminateProcess(process_, 255);
  ::CloseHandle(process_);
}

std::optional<DWORD> Started::Wait(DWORD timeoutMs) const {
  // A timeout or a failed wait both give nothing.
  if (::WaitForSingleObject(process_, timeoutMs) != WAIT_OBJECT_0) return std::nullopt;
  DWORD status = 0;
  ::GetExitCodeProcess(process_, &status);
  return status;
}

Started ShellStart(const std::string& program, const std::string& parameters) {
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof info;
  // NOCLOSEPROCESS is what fills hProcess. NO_UI keeps the shell from showing its own error
  // dialog, which would block an unattended test.
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  info.lpFile = program.c_str();
  info.lpParameters = parameters.c_str();
  info.nShow = SW_SHOW;
  // hProcess stays null when the shell started no process of its own. That counts as failure too,
  // since there would be nothing to wait for.
  if (!::ShellExecuteExA(&info) || !info.hProcess) {
    throw std::runtime_error("ShellExecuteExA could not start " + program);
  }
  return Started(info.hProcess);
}

Started CreateStart(const std::string& commandLine, const std::string& folder) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  // CreateProcessA may write into its command-line buffer, so it gets a modifiable copy.
  std::string line = commandLine;
  if (!::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &info)) {
    throw std::runtime_error("CreateProcessA could not start " + commandLine);
  }
  ::CloseHandle(info.hThread);
  return Started(info.hProcess);
}

namespace {

// Carries the search state through EnumWindows' LPARAM. found stays null until a matching window
// is seen.
struct BoxSearch {
  DWORD processId;
  const std::wstring* caption;
  HWND found = nullptr;
};

BOOL CALLBACK FindBox(HWND window, LPARAM data) {
  auto& search = *reinterpret_cast<BoxSearch*>(data);
  DWORD owner = 0;
  ::GetWindowThreadProcessId(window, &owner);
  wchar_t text[256] = {};
  ::GetWindowTextW(window, text, 256);
  // The caption must match exactly. Window text longer than 255 characters is cut off, so such a
  // caption never matches.
  if (owner == search.processId && ::IsWindowVisible(window) && *search.caption == text) {
    search.found = window;
    // Returning FALSE stops EnumWindows at the first match.
    return FALSE;
  }
  return TRUE;
}

}  // namespace

namespace {

BOOL CALLBACK CloseIfOwned(HWND window, LPARAM processId) {
  DWORD owner = 0;
  ::GetWindowThreadProcessId(window, &owner);
  if (owner == static_cast<DWORD>(processId) && ::IsWindowVisible(window)) {
    ::PostMessageW(window, WM_CLOSE, 0, 0);
  }
  // Returns TRUE so that every top-level window of the process is visited.
  return TRUE;
}

}  // namespace

std::optional<std::string> ProgramVersion(const std::string& program) {
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeA(program.c_str(), &ignored);
  // A size of 0 means the file has no version resource or cannot be read.
  if (size == 0) return std::nullopt;
  std::vector<char> info(size);
  if (!::GetFileVersionInfoA(program.c_str(), 0, size, info.data())) return std::nullopt;
  char* version = nullptr;
  UINT length = 0;
  if (!::VerQueryValueA(info.data(), "\\StringFileInfo\\041104B0\\FileVersion",
                        reinterpret_cast<void**>(&version), &length) ||
      length == 0) {
    return std::nullopt;
  }
  return std::string(version);
}

unsigned IconCount(const std::string& program) {
  // An index of -1 with null arrays asks only for the number of icons in the file.
  return ::ExtractIconExA(program.c_str(), -1, nullptr, nullptr, 0);
}

void CloseWindowsOf(DWORD processId) {
  ::EnumWindows(CloseIfOwned, static_cast<LPARAM>(processId));
}

std::optional<std::wstring> AnswerMessageBox(DWORD processId, const std::wstring& caption,
                                             DWORD timeoutMs) {
  const DWORD start = ::GetTickCount();
  BoxSearch search{processId, &caption};
  // The timeout is checked before each search. The loop sleeps only after a search that found
  // nothing, so a match is answered at once.
  while (!search.found) {
    if (::GetTickCount() - start > timeoutMs) return std::nullopt;
    ::EnumWindows(FindBox, reinterpret_cast<LPARAM>(&search));
    if (!search.found) ::Sleep(100);
  }
  // A message box holds its text in the static control 0xFFFF.
  wchar_t text[1024] = {};
  ::GetDlgItemTextW(search.found, 0xFFFF, text, 1024);
  ::PostMessageW(search.found, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  return std::wstring(text);
}

}  // namespace kobanto::test

// Pictures, folders and shortcuts: the pieces the installer and zip tests look at.

namespace kobanto::test {

bool FolderExists(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  // Both tests are needed: a missing path has every bit set in INVALID_FILE_ATTRIBUTES, including
  // the directory bit.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void WriteTestJpeg(const std::string& path, int width, int height) {
  JpegRecipe recipe;
  recipe.width = width;
  recipe.height = height;
  WriteBytes(path, MakeJpeg(recipe));
}

std::optional<std::pair<int, int>> JpegSize(const std::string& path) {
  const std::optional<std::string> bytes = ReadWholeFile(path);
  // SOI first and EOI last: a whole baseline file, as written by the encoder.
  if (!bytes || bytes->size() < 4 || bytes->compare(0, 2, "\xFF\xD8") != 0 ||
      bytes->compare(bytes->size() - 2, 2, "\xFF\xD9") != 0) {
    return std::nullopt;
  }
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr errors{};
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes->data()),
               static_cast<unsigned long>(bytes->size()));
  // Reads only the header, which is enough for the dimensions; no pixel data is decoded.
  jpeg_read_header(&cinfo, TRUE);
  const std::pair<int, int> size{static_cast<int>(cinfo.image_width),
                                 static_cast<int>(cinfo.image_height)};
  jpeg_destroy_decompress(&cinfo);
  return size;
}

std::string ShellFolder(int csidl) {
  char buffer[MAX_PATH] = {};
  if (FAILED(::SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer))) {
    throw std::runtime_error("SHGetFolderPathA failed for " + std::to_string(csidl));
  }
  return buffer;
}

namespace {

// A unique_ptr deleter that calls Release, so each COM interface is let go when it leaves scope.
template <typename T>
struct ComRelease {
  void operator()(T* object) const { object->Release(); }
};
template <typename T>
using ComPtr = std::unique_ptr<T, ComRelease<T>>;

}  // namespace

std::optional<ShortcutTarget> ReadShortcut(const std::string& lnkPath) {
  // S_FALSE, meaning COM was already initialized, also counts as SUCCEEDED and must be balanced by
  // CoUninitialize as well.
  const HRESULT initialized = ::CoInitialize(nullptr);
  std::optional<ShortcutTarget> target;
  {
    IShellLinkA* rawLink = nullptr;
    if (SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IShellLinkA, reinterpret_cast<void**>(&rawLink)))) {
      const ComPtr<IShellLinkA> link(rawLink);
      IPersistFile* rawFile = nullptr;
      if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&rawFile)))) {
        const ComPtr<IPersistFile> file(rawFile);
        char path[MAX_PATH] = {};
        char folder[MAX_PATH] = {};
        std::wstring widePath(MAX_PATH, L'\0');
        widePath.resize(static_cast<std::size_t>(
            ::MultiByteToWideChar(CP_ACP, 0, lnkPath.c_str(), -1, widePath.data(), MAX_PATH)));
        if (SUCCEEDED(file->Load(widePath.c_str(), STGM_READ)) &&
            SUCCEEDED(link->GetPath(path, MAX_PATH, nullptr, SLGP_RAWPATH)) &&
            SUCCEEDED(link->GetWorkingDirectory(folder, MAX_PATH))) {
          target = ShortcutTarget{path, folder};
        }
      }
    }
  }
  if (SUCCEEDED(initialized)) ::CoUninitialize();
  return target;
}

}  // namespace kobanto::test
