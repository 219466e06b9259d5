#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace kobanto::companion {

// A kernel handle (file, process, thread) closed with its owner. INVALID_HANDLE_VALUE, which
// CreateFile gives on failure, is held but never closed.
struct HandleClose {
  void operator()(HANDLE handle) const {
    if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
  }
};
using Handle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleClose>;

}  // namespace kobanto::companion
