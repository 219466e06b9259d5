#include "tests/windows/distribution/DistSupport.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include <shellapi.h>

namespace kobanto::test {

std::wstring Wide(const std::string& utf8) {
  const int size =
      ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
  return wide;
}

std::string Ansi(const std::string& utf8) {
  const std::wstring wide = Wide(utf8);
  const int size = ::WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string ansi(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), ansi.data(), size,
                        nullptr, nullptr);
  return ansi;
}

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
  return path.substr(0, path.find_last_of('\\') + 1);
}

namespace {

std::string TempFolder() {
  char buffer[MAX_PATH];
  const DWORD size = ::GetTempPathA(MAX_PATH, buffer);
  return std::string(buffer, size);
}

}  // namespace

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
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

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
  record.flags = std::stoul(fields[1]);
  record.recipients = std::stoul(fields[3]);
  const unsigned long count = std::stoul(fields[5]);
  if (fields.size() != 6 + 2 * count) throw std::runtime_error("short MAPI record " + path);
  for (unsigned long i = 0; i < count; ++i) {
    record.files.emplace_back(fields[6 + 2 * i], fields[7 + 2 * i]);
  }
  return record;
}

Started::~Started() {
  if (process_) ::CloseHandle(process_);
}

std::optional<DWORD> Started::Wait(DWORD timeoutMs) const {
  if (::WaitForSingleObject(process_, timeoutMs) != WAIT_OBJECT_0) return std::nullopt;
  DWORD status = 0;
  ::GetExitCodeProcess(process_, &status);
  return status;
}

Started ShellStart(const std::string& program, const std::string& parameters) {
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  info.lpFile = program.c_str();
  info.lpParameters = parameters.c_str();
  info.nShow = SW_SHOW;
  if (!::ShellExecuteExA(&info) || !info.hProcess) {
    throw std::runtime_error("ShellExecuteExA could not start " + program);
  }
  return Started(info.hProcess);
}

Started CreateStart(const std::string& commandLine, const std::string& folder) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  std::string line = commandLine;
  if (!::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &info)) {
    throw std::runtime_error("CreateProcessA could not start " + commandLine);
  }
  ::CloseHandle(info.hThread);
  return Started(info.hProcess);
}

namespace {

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
  if (owner == search.processId && ::IsWindowVisible(window) && *search.caption == text) {
    search.found = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

std::optional<std::wstring> AnswerMessageBox(DWORD processId, const std::wstring& caption,
                                             DWORD timeoutMs) {
  const DWORD start = ::GetTickCount();
  BoxSearch search{processId, &caption};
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
