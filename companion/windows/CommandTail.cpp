#include "companion/windows/CommandTail.h"

namespace kobanto::companion {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string_view CommandTail(std::string_view commandLine) {
  std::size_t pos = 0;
  if (!commandLine.empty() && commandLine.front() == '"') {
    // Quotes cannot occur inside a Windows file name, so the next one closes the program's name.
    const std::size_t closing = commandLine.find('"', 1);
    pos = closing == std::string_view::npos ? commandLine.size() : closing + 1;
  } else {
    while (pos < commandLine.size() && !IsBlank(commandLine[pos])) ++pos;
  }
  while (pos < commandLine.size() && IsBlank(commandLine[pos])) ++pos;
  std::size_t end = commandLine.size();
  // The attachment string never ends in a blank outside quotes; some launchers append one.
  while (end > pos && IsBlank(commandLine[end - 1])) --end;
  return commandLine.substr(pos, end - pos);
}

}  // namespace kobanto::companion
