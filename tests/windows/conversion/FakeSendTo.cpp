// A stand-in for the mail companion "SendTo.exe": writes the parameters it was started with (its
// command line after the program's own name) to ..\mail\received beside its own folder, then
// writes ..\mail\done holding its whole command line, so that a test knows it ran and when the
// parameters are complete.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// The command line without the program's name and the blanks after it.
std::string Parameters(const std::string& line) {
  std::size_t i = 0;
  if (!line.empty() && line[0] == '"') {
    const std::size_t close = line.find('"', 1);
    i = close == std::string::npos ? line.size() : close + 1;
  } else {
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
  }
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  return line.substr(i);
}

bool WriteFileText(const std::string& path, const std::string& text) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  char module[MAX_PATH + 1] = {};
  const DWORD length = ::GetModuleFileNameA(nullptr, module, MAX_PATH);
  std::string folder(module, length);
  folder.erase(folder.find_last_of('\\') + 1);
  const std::string line = ::GetCommandLineA();
  if (!WriteFileText(folder + "..\\mail\\received", Parameters(line))) return 1;
  return WriteFileText(folder + "..\\mail\\done", line) ? 0 : 1;
}
