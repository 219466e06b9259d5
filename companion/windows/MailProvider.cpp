#include "companion/windows/MailProvider.h"

#include <windows.h>

#include "companion/windows/Handle.h"

namespace kobanto::companion {
namespace {

// The registry value name of a key's default value is the empty string.
std::optional<std::wstring> StringValue(HKEY key, const wchar_t* subkey, const wchar_t* name) {
  wchar_t buffer[1024];
  DWORD size = sizeof buffer;
  if (::RegGetValueW(key, subkey, name, RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::wstring value(buffer);
  if (value.empty()) return std::nullopt;
  return value;
}

std::wstring Expanded(const std::wstring& text) {
  wchar_t buffer[1024];
  const DWORD size = ::ExpandEnvironmentStringsW(text.c_str(), buffer, 1024);
  return size > 0 && size <= 1024 ? std::wstring(buffer) : text;
}

}  // namespace

std::optional<int> ProgramBitness(const std::wstring& path) {
  const Handle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) return std::nullopt;
  IMAGE_DOS_HEADER dos{};
  DWORD got = 0;
  bool read = ::ReadFile(file.get(), &dos, sizeof dos, &got, nullptr) && got == sizeof dos &&
              dos.e_magic == IMAGE_DOS_SIGNATURE && dos.e_lfanew > 0;
  DWORD signature = 0;
  IMAGE_FILE_HEADER header{};
  if (read) {
    read = ::SetFilePointer(file.get(), dos.e_lfanew, nullptr, FILE_BEGIN) !=
               INVALID_SET_FILE_POINTER &&
           ::ReadFile(file.get(), &signature, sizeof signature, &got, nullptr) &&
           got == sizeof signature && signature == IMAGE_NT_SIGNATURE &&
           ::ReadFile(file.get(), &header, sizeof header, &got, nullptr) && got == sizeof header;
  }
  if (!read) return std::nullopt;
  switch (header.Machine) {
    case IMAGE_FILE_MACHINE_I386:
    case IMAGE_FILE_MACHINE_ARMNT:
      return 32;
    case IMAGE_FILE_MACHINE_AMD64:
    case IMAGE_FILE_MACHINE_ARM64:
      return 64;
    default:
      return std::nullopt;
  }
}

std::optional<int> DefaultMailProviderBitness() {
  const wchar_t* mailKey = L"Software\\Clients\\Mail";
  const std::optional<std::wstring> client = StringValue(HKEY_LOCAL_MACHINE, mailKey, L"");
  if (!client) return std::nullopt;
  const std::wstring clientKey = std::wstring(mailKey) + L"\\" + *client;
  for (const wchar_t* name : {L"DLLPathEx", L"DLLPath"}) {
    const std::optional<std::wstring> value =
        StringValue(HKEY_LOCAL_MACHINE, clientKey.c_str(), name);
    if (!value) continue;
    const std::wstring path = Expanded(*value);
    if (path.find(L'\\') == std::wstring::npos) continue;
    if (const std::optional<int> bitness = ProgramBitness(path)) return bitness;
  }
  return std::nullopt;
}

}  // namespace kobanto::companion
