/*
 * Reads the first [Desktop Entry] group of a desktop file and turns its Exec value into an
 * argument list. ParseDesktopEntry walks the text line by line and keeps the first Exec, Name,
 * Icon and Categories after resolving their escapes; an entry without Exec is rejected.
 * ExecSplitter then splits the unescaped Exec at blanks outside quotes, expands field codes as it
 * goes and places at most one URL. Each call builds a fresh splitter, because one pass uses up its
 * collected arguments and its pending URL.
 */
#include "companion/DesktopEntry.h"

#include <algorithm>
#include <utility>

namespace kobanto::companion {
namespace {

constexpr std::string_view kMainGroup = "[Desktop Entry]";

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Resolves the escapes of a string value. An unknown escape is kept as it is, since the Exec
// quoting gives its own meaning to \" \` \$ on top of these.
std::string UnescapeValue(std::string_view value) {
  std::string text;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // A backslash that is the last character has nothing to escape and is kept as it is.
    if (value[i] != '\\' || i + 1 == value.size()) {
      text += value[i];
      continue;
    }
    switch (value[++i]) {
      case 's':
        text += ' ';
        break;
      case 'n':
        text += '\n';
        break;
      case 't':
        text += '\t';
        break;
      case 'r':
        text += '\r';
        break;
      case '\\':
        text += '\\';
        break;
      // For example \$ stays as the two characters \$, for ExecSplitter to read inside double
      // quotes.
      default:
        text += '\\';
        text += value[i];
    }
  }
  return text;
}

// Stores value under key when the main group has not given that key yet.
void Keep(DesktopEntry& entry, std::string_view key, std::string_view value, bool& hasExec) {
  // Exec is tracked by a flag rather than by emptiness, so an empty first Exec still counts as
  // given and a later one is ignored. The other keys take a later value while theirs is still
  // empty.
  if (key == "Exec" && !hasExec) {
    entry.exec = UnescapeValue(value);
    hasExec = true;
  } else if (key == "Name" && entry.name.empty()) {
    entry.name = UnescapeValue(value);
  } else if (key == "Icon" && entry.icon.empty()) {
    entry.icon = UnescapeValue(value);
  } else if (key == "Categories" && entry.categories.empty()) {
    const std::string list = UnescapeValue(value);
    std::size_t start = 0;
    while (start < list.size()) {
      // Pieces are cut at ';' and empty ones skipped, so "Network;Email;;" gives Network and
      // Email.
      const std::size_t end = std::min(list.find(';', start), list.size());
      if (end > start) entry.categories.push_back(list.substr(start, end - start));
      start = end + 1;
    }
  }
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Splits an Exec value into arguments, expanding field codes on the way.
class ExecSplitter {
 public:
  ExecSplitter(const DesktopEntry& entry, const std::string& location,
               std::optional<std::string> url = std::nullopt)
      : entry_(entry), location_(location), url_(std::move(url)) {}

  std::optional<std::vector<std::string>> Split(std::string_view exec) {
    std::size_t i = 0;
    while (i < exec.size()) {
      if (IsBlank(exec[i])) {
        ++i;
        continue;
      }
      const std::size_t start = i;
      if (!ReadArgument(exec, i)) return std::nullopt;
      Finish(exec.substr(start, i - start));
    }
    // An Exec made only of blanks, or of codes that expand to nothing, yields no program and so no
    // result.
    if (arguments_.empty()) return std::nullopt;
    return arguments_;
  }

 private:
  // Reads one argument from i up to the next unquoted blank; false when a quote stays open.
  bool ReadArgument(std::string_view exec, std::size_t& i) {
    current_.clear();
    // Remembers that quotes were seen, so that an argument written as "" survives as an empty
    // argument in Finish.
    quoted_ = false;
    while (i < exec.size() && !IsBlank(exec[i])) {
      const char c = exec[i++];
      if (c == '"') {
        quoted_ = true;
        if (!ReadDoubleQuoted(exec, i)) return false;
      } else if (c == '\'') {
        quoted_ = true;
        if (!ReadSingleQuoted(exec, i)) return false;
      } else if (c == '\\' && i < exec.size()) {
        current_ += exec[i++];
      } else if (c == '%') {
        ExpandField(exec, i);
      } else {
        current_ += c;
      }
    }
    return true;
  }

  bool ReadDoubleQuoted(std::string_view exec, std::size_t& i) {
    while (i < exec.size()) {
      const char c = exec[i++];
      if (c == '"') return true;
      if (c == '\\' && i < exec.size() && std::string_view("\"`$\\").find(exec[i]) != npos) {
        current_ += exec[i++];
      } else if (c == '%') {
        ExpandField(exec, i);
      } else {
        current_ += c;
      }
    }
    return false;
  }

  // Single quotes are not part of the format, but entries use them as a shell would.
  bool ReadSingleQuoted(std::string_view exec, std::size_t& i) {
    while (i < exec.size()) {
      const char c = exec[i++];
      if (c == '\'') return true;
      if (c == '%') {
        ExpandField(exec, i);
      } else {
        current_ += c;
      }
    }
    return false;
  }

  void ExpandField(std::string_view exec, std::size_t& i) {
    if (i == exec.size()) {
      current_ += '%';
      return;
    }
    switch (exec[i++]) {
      case '%':
        current_ += '%';
        break;
      case 'c':
        current_ += entry_.name;
        break;
      case 'k':
        current_ += location_;
        break;
      case 'i':
        current_ += entry_.icon;
        break;
      case 'u':
      case 'U':
      case 'f':
      case 'F':
        if (url_) current_ += *url_;
        // Cleared after the first file or URL code, so any later such code in the same Exec
        // expands to nothing.
        url_.reset();
        break;
      default:
        break;  // files, URLs, deprecated and unknown codes: nothing to put there
    }
  }

  void Finish(std::string_view raw) {
    // raw is the argument as written, before expansion. A lone %i becomes two arguments, --icon
    // and the icon, or none when the entry has no icon.
    if (raw == "%i") {
      if (!entry_.icon.empty()) arguments_.insert(arguments_.end(), {"--icon", entry_.icon});
      return;
    }
    // For example, "thunderbird -compose %u" gives thunderbird, -compose, mailto: when the URL is
    // "mailto:", and only the first two without a URL.
    if (raw.size() == 2 && raw[0] == '%' && std::string_view("fFuUdDnNvm").find(raw[1]) != npos) {
      // The one URL stands alone; with none given, or once it has been placed, nothing is left.
      if (!current_.empty()) arguments_.push_back(current_);
      return;
    }
    // An unquoted argument that expanded to nothing is dropped, while a quoted empty one is kept.
    if (current_.empty() && !quoted_) return;
    arguments_.push_back(current_);
  }

  static constexpr std::size_t npos = std::string_view::npos;
  const DesktopEntry& entry_;
  const std::string& location_;
  std::optional<std::string> url_;  // the URL still to be placed
  std::vector<std::string> arguments_;
  std::string current_;
  bool quoted_ = false;
};

}  // namespace

std::optional<DesktopEntry> ParseDesktopEntry(std::string_view text) {
  DesktopEntry entry;
  bool inMainGroup = false, sawMainGroup = false, hasExec = false;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.starts_with('[')) {
      // A repeated main group is invalid; only the first counts.
      inMainGroup = TrimBlanks(line) == kMainGroup && !sawMainGroup;
      // Once seen, the main group can never be entered again, so every key after any later header
      // is skipped.
      sawMainGroup = sawMainGroup || inMainGroup;
      continue;
    }
    const std::size_t equals = line.find('=');
    // Comments, lines without '=' and lines outside the main group are skipped. The value loses
    // its leading blanks but keeps its trailing ones.
    if (!inMainGroup || line.starts_with('#') || equals == std::string_view::npos) continue;
    std::string_view value = line.substr(equals + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
      value.remove_prefix(1);
    Keep(entry, TrimBlanks(line.substr(0, equals)), value, hasExec);
  }
  // A file with no main group, or whose main group has no Exec key, gives nothing.
  if (!hasExec) return std::nullopt;
  return entry;
}

std::optional<std::vector<std::string>> ExecArguments(const DesktopEntry& entry,
                                                      const std::string& location) {
  return ExecSplitter(entry, location).Split(entry.exec);
}

std::optional<std::vector<std::string>> ExecArgumentsWithUrl(const DesktopEntry& entry,
                                                             const std::string& location,
                                                             const std::string& url) {
  return ExecSplitter(entry, location, url).Split(entry.exec);
}

bool IsWebBrowser(const DesktopEntry& entry) {
  // The match is exact, so a differently cased or blank-padded WebBrowser category does not count.
  return std::find(entry.categories.begin(), entry.categories.end(), "WebBrowser") !=
         entry.categories.end();
}

}  // namespace kobanto::companion
