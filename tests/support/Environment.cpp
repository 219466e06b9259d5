/*
 * Set changes a variable after saving its old value, and the destructor puts each saved variable
 * back.
 */
#include "tests/support/Environment.h"

#include <cstdlib>

namespace kobanto::test {

Environment::~Environment() {
  for (const auto& [name, value] : saved_) {
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }
}

void Environment::Set(const std::string& name, const std::string& value) {
  // Only the first Set of a name saves it, so the destructor restores the value from before any
  // Set. A nullopt means the variable was absent and is unset again.
  if (!saved_.count(name)) {
    const char* old = std::getenv(name.c_str());
    saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
  }
  ::setenv(name.c_str(), value.c_str(), 1);
}

}  // namespace kobanto::test
