/*
 * Tells whether the default mail program's Simple MAPI provider is a 32-bit or a 64-bit DLL.
 * DefaultMailProviderBitness reads the default client's name from HKLM\Software\Clients\Mail in
 * the 64-bit registry view. It then tries that client's DLLPathEx value and then its DLLPath
 * value, expanding environment variables in each. The first path that ProgramBitness can classify
 * from its PE headers decides the answer.
 */
#include "companion/windows/MailProvider.h"

#include <windows.h>

#include "companion/windows/Handle.h"

namespace kobanto::companion {
namespace {

// A value of a key under HKLM as 64-bit Windows keeps it for its own programs, which is where a
// mail program of either bitness registers itself; on 32-bit Windows there is only one view. The
// name of a key's default value is the empty string.
std::optional<std::wstring> MachineValue(const std::wstring& key, const wchar_t* name) {
  HKEY opened = nullptr;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY,
                      &opened) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  wchar_t buffer[1024];
  // RegGetValueW counts the size in bytes, not characters, and fails on a value too long for the
  // buffer, which then yields nothing.
  DWORD size = sizeof buffer;
  const LSTATUS status =
      ::RegGetValueW(opened, nullptr, name, RRF_RT_REG_SZ, nullptr, buffer, &size);
  ::RegCloseKey(opened);
  if (status != ERROR_SUCCESS || buffer[0] == L'\0') return std::nullopt;
  return std::wstring(buffer);
}

std::wstring Expanded(const std::wstring& text) {
  wchar_t buffer[1024];
  const DWORD size = ::ExpandEnvironmentStringsW(text.c_str(), buffer, 1024);
  // The returned size includes the terminator. Zero means failure and anything above 1024 means
  // the result did not fit, so in both cases the unexpanded text is kept.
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
  // Only the machine field is used, so an x86 or ARM32 DLL counts as 32-bit and an x64 or ARM64
  // DLL as 64-bit.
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
  const std::wstring mailKey = L"Software\\Clients\\Mail";
  const std::optional<std::wstring> client = MachineValue(mailKey, L"");
  if (!client) return std::nullopt;
  for (const wchar_t* name : {L"DLLPathEx", L"DLLPath"}) {
    const std::optional<std::wstring> value = MachineValue(mailKey + L"\\" + *client, name);
    if (!value) continue;
    const std::wstring path = Expanded(*value);
    // A value without a backslash names no folder to open the file from, so the next value name is
    // tried instead.
    if (path.find(L'\\') == std::wstring::npos) continue;
    if (const std::optional<int> bitness = ProgramBitness(path)) return bitness;
  }
  return std::nullopt;
}

}  // namespace kobanto::companion
