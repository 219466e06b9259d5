#pragma once

#include <string>

namespace kobanto {

// Starts a program with one argument and does not wait for it.
class ProcessLauncher {
 public:
  virtual ~ProcessLauncher() = default;
  virtual void Launch(const std::string& program, const std::string& argument) = 0;
};

}  // namespace kobanto
