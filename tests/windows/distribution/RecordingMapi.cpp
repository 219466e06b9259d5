// A stand-in mail program for the tests: a Simple MAPI provider whose MAPISendMail writes what it
// received to the file KOBANTO_MAPI_RECORD names, and answers KOBANTO_MAPI_RESULT (default 0,
// success). Registered as the default mail client of the test prefix, it is what Wine's mapi32
// hands the companion's call to; tests also load it directly in place of mapi32.dll.
//
// The record is a list of fields, each ended by a 0 byte: "flags", the flags in decimal,
// "recipients", their count, "files", their count, then for every file its path name and its file
// name as the bytes received.

// mapi.h needs the types windows.h declares.
#include <windows.h>

#include <mapi.h>

#include <fstream>
#include <string>

namespace {

// Read from the process environment itself rather than the C runtime's copy of it, so that a test
// that loads this DLL can change the variables between calls.
std::string Variable(const char* name) {
  char value[MAX_PATH];
  const DWORD size = ::GetEnvironmentVariableA(name, value, MAX_PATH);
  return size > 0 && size < MAX_PATH ? std::string(value, size) : std::string();
}

void Field(std::ofstream& out, const std::string& text) { out << text << '\0'; }

void Field(std::ofstream& out, const char* text) { Field(out, std::string(text ? text : "")); }

void Record(const MapiMessage& message, FLAGS flags) {
  const std::string file = Variable("KOBANTO_MAPI_RECORD");
  if (file.empty()) return;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  Field(out, "flags");
  Field(out, std::to_string(flags));
  Field(out, "recipients");
  Field(out, std::to_string(message.nRecipCount));
  Field(out, "files");
  Field(out, std::to_string(message.nFileCount));
  for (ULONG i = 0; i < message.nFileCount; ++i) {
    Field(out, message.lpFiles[i].lpszPathName);
    Field(out, message.lpFiles[i].lpszFileName);
  }
}

}  // namespace

// Simple MAPI exports its functions under their plain names, which mapi32 looks up; the 32-bit
// build's "@20" suffix is taken off when linking (CMakeLists.txt).
extern "C" __declspec(dllexport) ULONG WINAPI
    MAPISendMail(LHANDLE, ULONG_PTR, lpMapiMessage message, FLAGS flags, ULONG) {
  if (message) Record(*message, flags);
  const std::string result = Variable("KOBANTO_MAPI_RESULT");
  return result.empty() ? 0 : static_cast<ULONG>(std::stoul(result));
}
