#include "platform/CommandLine.h"

#include <type_traits>

#include "platform/ExeFolder.h"

namespace kobanto {
namespace {

// The same rules for a line of bytes and for a line of UTF-16 code units: every character that
// separates or quotes is ASCII, and code units from 0x80 up are ordinary.
template <typename Char>
bool IsBlank(Char c) {
  using Unit = std::make_unsigned_t<Char>;
  const auto unit = static_cast<Unit>(c);
  return unit >= 0x01 && unit <= 0x20;
}

// Reads arguments one after another from a command line that holds no NUL.
template <typename Char>
class Reader {
 public:
  using String = std::basic_string<Char>;
  using View = std::basic_string_view<Char>;

  explicit Reader(View line) : line_(line) {}

  // The next argument; empty only at the end of the line.
  String Next() {
    SkipBlanksAndEmptyPairs();
    String argument;
    while (pos_ < line_.size() && !IsBlank(line_[pos_])) {
      if (line_[pos_] == '"') {
        ++pos_;
        while (pos_ < line_.size() && line_[pos_] != '"') Take(argument);
        if (pos_ < line_.size()) ++pos_;
      } else {
        Take(argument);
      }
    }
    return argument;
  }

 private:
  void SkipBlanksAndEmptyPairs() {
    for (;;) {
      while (pos_ < line_.size() && IsBlank(line_[pos_])) ++pos_;
      if (pos_ + 1 >= line_.size() || line_[pos_] != '"' || line_[pos_ + 1] != '"') return;
      pos_ += 2;
    }
  }

  // Moves one byte into argument; bytes past the limit are read but not kept.
  void Take(String& argument) {
    if (argument.size() < kMaxArgumentBytes) argument += line_[pos_];
    ++pos_;
  }

  View line_;
  std::size_t pos_ = 0;
};

template <typename Char>
std::vector<std::basic_string<Char>> ReadArguments(std::basic_string_view<Char> line) {
  line = line.substr(0, line.find(Char{0}));
  Reader<Char> reader(line);
  reader.Next();  // the program's name as typed
  std::vector<std::basic_string<Char>> arguments;
  for (auto argument = reader.Next(); !argument.empty(); argument = reader.Next()) {
    arguments.push_back(std::move(argument));
  }
  return arguments;
}

}  // namespace

std::vector<std::string> ReadWindowsCommandLine(std::string_view line) {
  return ReadArguments(line);
}

std::vector<std::wstring> ReadWindowsCommandLine(std::wstring_view line) {
  return ReadArguments(line);
}

CommandLine CommandLine::FromArgv(int argc, char* const* argv) {
  std::vector<std::string> params;
  for (int i = 1; i < argc; ++i) {
    if (argv[i] != nullptr && argv[i][0] != '\0') params.emplace_back(argv[i]);
  }
  return CommandLine(ExecutablePath(), std::move(params));
}

CommandLine CommandLine::FromWindows(std::string_view line) {
  return CommandLine(ExecutablePath(), ReadWindowsCommandLine(line));
}

CommandLine CommandLine::FromArguments(std::vector<std::string> arguments) {
  return CommandLine(ExecutablePath(), std::move(arguments));
}

std::string CommandLine::ParamStr(int i) const {
  if (i == 0) return executable_;
  if (i < 0 || i > ParamCount()) return {};
  return params_[static_cast<std::size_t>(i - 1)];
}

void CommandLine::MarkUnholdable(int i, std::string trueName) {
  if (i < 1 || i > ParamCount()) return;
  unholdable_[i] = std::move(trueName);
}

std::optional<std::string> CommandLine::UnholdableName(int i) const {
  if (auto found = unholdable_.find(i); found != unholdable_.end()) return found->second;
  return std::nullopt;
}

}  // namespace kobanto
