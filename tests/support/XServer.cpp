/*
 * Runs a private Xvfb, and optionally openbox on it, as child processes that live as long as the
 * XServer object. StartServer spawns Xvfb with the write end of a pipe at descriptor 3 and reads
 * the display number back from it. StartWindowManager then spawns openbox with DISPLAY set and
 * polls xprop until the window manager has named itself on the root window. Stop sends SIGTERM and
 * reaps a child. The constructor stops both children when either start throws, so neither outlives
 * a failed construction.
 */
#include "tests/support/XServer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/support/Process.h"

extern char** environ;

namespace kobanto::test {
namespace {

// Starts a program with the given standard streams and environment additions; throws when it
// cannot be started.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
            int displayFd = -1) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The children's standard streams go to /dev/null so their output never mixes into the test's.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // Descriptor 3 matches Xvfb's "-displayfd 3"; the duplicate does not carry O_CLOEXEC, so it
  // survives exec while the pipe's own ends close.
  if (displayFd >= 0) posix_spawn_file_actions_adddup2(&actions, displayFd, 3);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<char*> env;
  // The parent's whole environment is kept and the extra entries are appended after it.
  for (char** e = environ; *e; ++e) env.push_back(*e);
  for (const auto& e : extraEnv) env.push_back(const_cast<char*>(e.c_str()));
  env.push_back(nullptr);
  pid_t pid = -1;
  const int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) throw std::runtime_error("cannot start " + argv[0]);
  return pid;
}

}  // namespace

XServer::XServer(int depth, bool windowManager) {
  try {
    StartServer(depth);
    if (windowManager) StartWindowManager();
  } catch (...) {
    // Stop does nothing for a pid of -1, so a child that never started is harmless here.
    Stop(windowManager_);
    Stop(server_);
    throw;
  }
}

XServer::~XServer() {
  Stop(windowManager_);
  Stop(server_);
}

void XServer::StartServer(int depth) {
  int fds[2];
  // O_CLOEXEC keeps both original pipe ends out of the spawned child.
  if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  const std::string screen = "1024x768x" + std::to_string(depth);
  try {
    server_ =
        Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"},
              {}, fds[1]);
  } catch (...) {
    ::close(fds[0]);
    ::close(fds[1]);
    throw;
  }
  ::close(fds[1]);
  // Xvfb writes its display number once it accepts connections.
  std::string number;
  char c;
  ssize_t n;
  // Reads one byte at a time up to the newline or end of file, retrying on EINTR; "3\n" gives
  // number "3" and display ":3".
  while ((n = ::read(fds[0], &c, 1)) == 1 || (n < 0 && errno == EINTR)) {
    if (n == 1 && c == '\n') break;
    if (n == 1) number += c;
  }
  ::close(fds[0]);
  // Empty when Xvfb closed the pipe before writing any digit.
  if (number.empty()) throw std::runtime_error("Xvfb did not start");
  display_ = ":" + number;
}

void XServer::StartWindowManager() {
  windowManager_ = Spawn({"openbox", "--sm-disable"}, {"DISPLAY=" + display_});
  // The window manager is ready once it names itself on the root window.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Polls every 50 ms for at most 20 seconds.
  while (std::chrono::steady_clock::now() < deadline) {
    const ProcessResult check =
        RunProcess({"xprop", "-display", display_, "-root", "_NET_SUPPORTING_WM_CHECK"});
    if (check.status == 0 && check.out.find("window id") != std::string::npos) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  throw std::runtime_error("the window manager did not start on " + display_);
}

void XServer::Stop(pid_t& pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  int status = 0;
  // Blocks until the child has exited, retrying when a signal interrupts the wait.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Reset so a later Stop on the same pid, as in the destructor, does nothing.
  pid = -1;
}

}  // namespace kobanto::test
