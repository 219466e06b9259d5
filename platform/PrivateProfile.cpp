#include "platform/PrivateProfile.h"

namespace kobanto {

std::string QuoteProfileValue(std::string_view value) {
  // The blanks the readers strip (space, tab, vertical tab) and the two quote characters.
  auto needsQuotes = [](char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '"' || c == '\'';
  };
  if (!value.empty() && (needsQuotes(value.front()) || needsQuotes(value.back()))) {
    return "\"" + std::string(value) + "\"";
  }
  return std::string(value);
}

}  // namespace kobanto
