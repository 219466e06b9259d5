#pragma once

#include <sys/types.h>

#include <string>

namespace kobanto::test {

// A private X server (Xvfb) with one screen of 1024 x 768 pixels at the given depth, found by
// Xvfb itself on a free display number, and optionally a reparenting window manager (openbox)
// on it, ready once the constructor returns. Both end with the object. Nothing of the real
// display or the real home is used.
class XServer {
 public:
  explicit XServer(int depth, bool windowManager = false);
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // The display's name, such as ":3".
  const std::string& Display() const { return display_; }

 private:
  void StartServer(int depth);
  void StartWindowManager();
  static void Stop(pid_t& pid);

  pid_t server_ = -1;
  pid_t windowManager_ = -1;
  std::string display_;
};

}  // namespace kobanto::test
