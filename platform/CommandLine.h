#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kobanto {

// The most bytes the Windows command-line reader keeps of one argument.
inline constexpr std::size_t kMaxArgumentBytes = 4096;

// Splits a Windows command line into the arguments after the program's name. Bytes 0x01-0x20
// separate arguments and an empty quoted pair there is no argument at all; a double quote opens a
// stretch taken literally up to the next double quote or the end of the line, and quoted and
// unquoted stretches may alternate in one argument (a"b c"d is "ab cd"). Bytes from 0x80 up are
// ordinary, so Shift-JIS text passes unchanged; a NUL byte ends the line. An argument longer than
// kMaxArgumentBytes keeps its first kMaxArgumentBytes bytes and the rest of it is skipped, so the
// arguments after it are read as usual.
std::vector<std::string> ReadWindowsCommandLine(std::string_view line);
// The same rules over a line of UTF-16 code units (the system's wide command line), each code
// unit taken as one byte is above; the limit counts code units.
std::vector<std::wstring> ReadWindowsCommandLine(std::wstring_view line);

// The program's arguments, copied when the program starts (before the QApplication exists, which
// would take the options it knows out of argv).
class CommandLine {
 public:
  // The host's arguments: argv[1] on, with every empty argument skipped, as an empty quoted pair
  // is on Windows. "-style" and its kind are ordinary arguments here.
  static CommandLine FromArgv(int argc, char* const* argv);
  // The arguments read from one Windows command line.
  static CommandLine FromWindows(std::string_view line);
  // Arguments already read (ReadWindowsCommandLine), in host text.
  static CommandLine FromArguments(std::vector<std::string> arguments);

  int ParamCount() const { return static_cast<int>(params_.size()); }
  // 0: the program's own path as the kernel reports it; 1 to ParamCount(): the arguments; any
  // other index: the empty string.
  std::string ParamStr(int i) const;

  // Marks argument i (1 to ParamCount()) as one host text cannot hold exactly: ParamStr(i) is
  // only a look-alike spelling of the name the user gave (a best-fit letter or "?" in place of a
  // character), which may name another, existing file. The batch refuses such an argument at its
  // turn as a file that cannot be opened, touching no file. trueName is the name as given, in the
  // program's own text (UTF-8), for the report to show.
  void MarkUnholdable(int i, std::string trueName);
  // The true name of an argument so marked, or nothing.
  std::optional<std::string> UnholdableName(int i) const;

 private:
  CommandLine(std::string executable, std::vector<std::string> params)
      : executable_(std::move(executable)), params_(std::move(params)) {}

  std::string executable_;
  std::vector<std::string> params_;
  std::map<int, std::string> unholdable_;
};

}  // namespace kobanto
