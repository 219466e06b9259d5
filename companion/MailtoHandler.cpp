/*
 * Asks xdg-mime which desktop entry handles mailto: links and cuts the entry ID out of its output.
 */
#include "companion/MailtoHandler.h"

#include "companion/Programs.h"

namespace kobanto::companion {
namespace {

using namespace std::chrono_literals;

// xdg-mime answers in well under a second; a hung desktop service must not hold the mail back.
constexpr auto kQueryTimeout = 10s;
// Cap on xdg-mime's output; an ID fits in one short line.
constexpr std::size_t kMaxAnswer = 4096;

}  // namespace

std::optional<std::string> QueryMailtoHandler(const std::string& searchPath) {
  const std::optional<std::string> xdgMime = FindProgram("xdg-mime", searchPath);
  if (!xdgMime) return std::nullopt;
  const std::optional<std::string> answer =
      OutputOf(*xdgMime, {"xdg-mime", "query", "default", "x-scheme-handler/mailto"}, kQueryTimeout,
               kMaxAnswer);
  if (!answer) return std::nullopt;
  return DesktopIdFromAnswer(*answer);
}

std::optional<std::string> DesktopIdFromAnswer(std::string_view answer) {
  // Only the first line counts; without a newline, find gives npos and the whole answer is used. A
  // trailing "\r" is dropped too, so " thunderbird.desktop\r\n" gives "thunderbird.desktop".
  std::string_view line = answer.substr(0, answer.find('\n'));
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) {
    line.remove_suffix(1);
  }
  // Eight bytes or fewer can only be ".desktop" with no name, or shorter.
  if (line.size() <= 8 || !line.ends_with(".desktop")) return std::nullopt;
  return std::string(line);
}

}  // namespace kobanto::companion
