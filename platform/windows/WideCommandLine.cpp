#include "platform/windows/WideCommandLine.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/windows/AnsiText.h"

namespace kobanto::windows {
namespace {

// Whether the ANSI code page holds the argument exactly: it converts without a best-fit letter or
// the default character, and comes back as the same UTF-16.
bool Holds(const std::wstring& argument) {
  const std::optional<std::string> narrow = Narrow(argument, AnsiCodePage());
  if (!narrow) return false;
  const std::optional<std::wstring> back = Widen(*narrow, AnsiCodePage());
  return back && *back == argument;
}

// The argument in the ANSI code page with "?" for each character it cannot hold.
std::string Spelled(const std::wstring& argument) {
  const int size = static_cast<int>(argument.size());
  const int length = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, argument.data(), size,
                                           nullptr, 0, "?", nullptr);
  std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) {
    ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, argument.data(), size, text.data(), length,
                          "?", nullptr);
  }
  return text;
}

}  // namespace

CommandLine ReadCommandLine(std::string_view ansiLine, std::wstring_view wideLine) {
  std::vector<std::string> ansi = ReadWindowsCommandLine(ansiLine);
  const std::vector<std::wstring> wide = ReadWindowsCommandLine(wideLine);
  std::vector<std::size_t> unholdable;
  for (std::size_t i = 0; i < wide.size(); ++i) {
    if (!Holds(wide[i])) unholdable.push_back(i);
  }
  if (!unholdable.empty() && ansi.size() != wide.size()) {
    const std::size_t first = unholdable.front();
    ansi.resize(first);
    ansi.push_back(Spelled(wide[first]));
    unholdable.resize(1);
  }
  CommandLine commandLine = CommandLine::FromArguments(std::move(ansi));
  for (std::size_t i : unholdable) {
    commandLine.MarkUnholdable(static_cast<int>(i) + 1, Narrow(wide[i], CP_UTF8).value_or("?"));
  }
  return commandLine;
}

}  // namespace kobanto::windows
