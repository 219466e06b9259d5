#include "platform/FileIo.h"

#include <windows.h>

#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>

#include "platform/Errors.h"
#include "platform/Text.h"
#include "platform/windows/UniqueHandle.h"

namespace kobanto {
namespace {

using windows::UniqueFileHandle;

// The most one ReadFile or WriteFile call is given.
constexpr DWORD kChunk = DWORD{1} << 30;

[[noreturn]] void ThrowOpenError(const std::string& path) {
  throw EFOpenError(MessageText(msg::kFileOpen, path));
}

[[noreturn]] void ThrowCreateError(const std::string& path) {
  throw EFCreateError(MessageText(msg::kFileCreate, path));
}

// A NUL byte would end the name the system sees: the file opened would be another one than the
// path names.
bool NamesNoFile(const std::string& path) {
  return path.empty() || path.find('\0') != std::string::npos;
}

// Only a file on disk is a picture's source or output: never a device (CON, a COM port) or a pipe,
// which could block the program or swallow the picture.
bool IsDiskFile(HANDLE file) { return ::GetFileType(file) == FILE_TYPE_DISK; }

void TruncateToEmpty(HANDLE file) {
  LARGE_INTEGER start{};
  ::SetFilePointerEx(file, start, nullptr, FILE_BEGIN);
  ::SetEndOfFile(file);
}

}  // namespace

Bytes ReadWholeFile(const std::string& path) {
  if (NamesNoFile(path)) ThrowOpenError(path);
  // No sharing: a file another program holds open, even for reading, cannot be opened.
  UniqueFileHandle file(::CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file.Valid() || !IsDiskFile(file.Get())) ThrowOpenError(path);
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file.Get(), &size)) throw EReadError(HostText(msg::kStreamRead));
  Bytes data;
  try {
    if (static_cast<unsigned long long>(size.QuadPart) > data.max_size()) {
      throw std::length_error("file too large");
    }
    data.resize(static_cast<std::size_t>(size.QuadPart));
  } catch (const std::bad_alloc&) {
    throw EStreamError(HostText(msg::kMemoryStreamGrow));
  } catch (const std::length_error&) {
    throw EStreamError(HostText(msg::kMemoryStreamGrow));
  }
  std::size_t done = 0;
  while (done < data.size()) {
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(data.size() - done, kChunk));
    DWORD got = 0;
    if (!::ReadFile(file.Get(), data.data() + done, want, &got, nullptr) || got == 0) break;
    done += got;
  }
  if (done != data.size()) throw EReadError(HostText(msg::kStreamRead));
  return data;
}

OutputFile OutputFile::Create(const std::string& path) {
  if (NamesNoFile(path)) ThrowCreateError(path);
  // Opened without truncating, so that something that is not a file on disk is refused before
  // anything of it is touched; a read-only file cannot be opened for writing at all.
  UniqueFileHandle file(::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid() || !IsDiskFile(file.Get())) ThrowCreateError(path);
  LARGE_INTEGER start{};
  if (!::SetFilePointerEx(file.Get(), start, nullptr, FILE_BEGIN) || !::SetEndOfFile(file.Get())) {
    ThrowCreateError(path);
  }
  return OutputFile(reinterpret_cast<std::intptr_t>(file.Release()));
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : handle_(std::exchange(other.handle_, reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE))) {
}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = std::exchange(other.handle_, reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE));
  }
  return *this;
}

OutputFile::~OutputFile() { Close(); }

void OutputFile::Close() noexcept {
  const auto invalid = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);
  if (handle_ != invalid) ::CloseHandle(reinterpret_cast<HANDLE>(std::exchange(handle_, invalid)));
}

void OutputFile::WriteAll(std::span<const std::uint8_t> bytes) {
  HANDLE file = reinterpret_cast<HANDLE>(handle_);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, kChunk));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data() + done, want, &written, nullptr) || written == 0) {
      // What is left must never pass for a finished picture.
      TruncateToEmpty(file);
      throw EWriteError(HostText(msg::kStreamWrite));
    }
    done += written;
  }
}

}  // namespace kobanto
