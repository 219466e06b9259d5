#pragma once

#include <windows.h>

#include <utility>

namespace kobanto::windows {

// Owns one Windows handle of a kind that CloseFn releases, and releases it when it goes out of
// scope. INVALID_HANDLE_VALUE stands for no handle.
template <auto CloseFn>
class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(HANDLE handle) noexcept : handle_(handle) {}
  UniqueHandle(UniqueHandle&& other) noexcept
      : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) Reset(std::exchange(other.handle_, INVALID_HANDLE_VALUE));
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  ~UniqueHandle() { Reset(); }

  HANDLE Get() const noexcept { return handle_; }
  bool Valid() const noexcept { return handle_ != INVALID_HANDLE_VALUE; }
  // Gives up ownership: the handle is the caller's to release.
  HANDLE Release() noexcept { return std::exchange(handle_, INVALID_HANDLE_VALUE); }
  void Reset(HANDLE handle = INVALID_HANDLE_VALUE) noexcept {
    if (handle_ != INVALID_HANDLE_VALUE) CloseFn(handle_);
    handle_ = handle;
  }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// A file, process or other kernel object handle (CreateFile, ShellExecuteEx).
using UniqueFileHandle = UniqueHandle<&::CloseHandle>;
// A search started by FindFirstFile.
using UniqueFindHandle = UniqueHandle<&::FindClose>;

}  // namespace kobanto::windows
