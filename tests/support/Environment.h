#pragma once

#include <map>
#include <optional>
#include <string>

namespace kobanto::test {

// Sets environment variables for the life of the object and puts the old values back after.
class Environment {
 public:
  Environment() = default;
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;
  ~Environment();
  void Set(const std::string& name, const std::string& value);

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace kobanto::test
