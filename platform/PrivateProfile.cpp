#include "platform/PrivateProfile.h"

namespace kobanto {

std::string QuoteProfileValue(std::string_view value) {
  auto needsQuotes = [](char c) { return c == ' ' || c == '\t' || c == '"' || c == '\''; };
  if (!value.empty() && (needsQuotes(value.front()) || needsQuotes(value.back()))) {
    return "\"" + std::string(value) + "\"";
  }
  return std::string(value);
}

}  // namespace kobanto
