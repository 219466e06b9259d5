/*
 * Fills message patterns: MessageText converts the pattern to host text, then replaces only its
 * first placeholder, trying "%s" before "%d"; ShownText stays in UTF-8 and replaces "%s" alone.
 */
#include "platform/Errors.h"

#include "platform/Text.h"

namespace kobanto {

std::string MessageText(std::string_view pattern, std::string_view value) {
  std::string out = HostText(pattern);
  for (std::string_view placeholder : {"%s", "%d"}) {
    if (auto at = out.find(placeholder); at != std::string::npos) {
      out.replace(at, placeholder.size(), value);
      return out;
    }
  }
  return out;
}

std::string ShownText(std::string_view pattern, std::string_view value) {
  std::string out(pattern);
  if (auto at = out.find("%s"); at != std::string::npos) out.replace(at, 2, value);
  return out;
}

std::string MessageText(std::string_view pattern, long long value) {
  return MessageText(pattern, std::string_view(std::to_string(value)));
}

}  // namespace kobanto
