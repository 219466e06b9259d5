/*
 * Finds executables on a search path and starts them in three ways. OutputOf captures standard
 * output under a deadline, StartDetached lets the program run in a session of its own, and
 * ReplaceProcessWith execs in place. PipeEnd, SpawnActions, SpawnAttributes and ChildProcess own
 * the pipe ends, the spawn structures and the child, so every return path releases them. A child
 * that was not waited for is killed and reaped. OutputOf reads through ReadUntil first and only
 * then waits, both against one deadline.
 */
#include "companion/Programs.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

// The current environment, passed on to each spawned program.
extern char** environ;

namespace kobanto::companion {
namespace {

// Owns one end of a pipe and closes it when it goes out of scope, or earlier on Close().
class PipeEnd {
 public:
  explicit PipeEnd(int fd) noexcept : fd_(fd) {}
  PipeEnd(const PipeEnd&) = delete;
  PipeEnd& operator=(const PipeEnd&) = delete;
  ~PipeEnd() { Close(); }
  int Get() const noexcept { return fd_; }
  void Close() noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  // stat follows symbolic links, so a link to an executable counts; access checks execute
  // permission for the real user and group IDs.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The pointers point into the strings of arguments, so the result is usable only while arguments
// is alive and unchanged; the cast is needed because spawn and exec take char*, and the trailing
// null ends the list.
std::vector<char*> ArgvOf(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// Owns the file actions of one posix_spawn call.
class SpawnActions {
 public:
  SpawnActions() { posix_spawn_file_actions_init(&actions_); }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;
  ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
  posix_spawn_file_actions_t* Get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

// Owns the attributes of one posix_spawn call: the child starts a session of its own, so that
// closing the companion's terminal does not end the programs it started.
class SpawnAttributes {
 public:
  SpawnAttributes() {
    posix_spawnattr_init(&attributes_);
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSID);
  }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
  posix_spawnattr_t* Get() { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
};

// Reads fd until end of file, maxBytes, or the deadline; false when the deadline came first.
bool ReadUntil(int fd, std::chrono::steady_clock::time_point deadline, std::size_t maxBytes,
               std::string& into) {
  for (;;) {
    // Milliseconds are truncated, so less than 1 ms left counts as expired.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd ready{fd, POLLIN, 0};
    const int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
    if (polled < 0 && errno != EINTR) return false;
    // A timeout (0) loops back, and the check above then returns false; EINTR also retries.
    if (polled <= 0) continue;
    char buffer[1024];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // 0 is end of file; a read error other than EINTR also ends reading as if the stream had
    // ended.
    if (n <= 0) return true;
    into.append(buffer, static_cast<std::size_t>(n));
    // Output beyond maxBytes in the last chunk is cut off, and nothing more is read.
    if (into.size() >= maxBytes) {
      into.resize(maxBytes);
      return true;
    }
  }
}

}  // namespace

std::optional<std::string> FindProgram(const std::string& name, const std::string& searchPath) {
  if (name.empty()) return std::nullopt;
  // A name with "/", relative or absolute, bypasses the search path.
  if (name.find('/') != std::string::npos) {
    if (IsExecutableFile(name)) return name;
    return std::nullopt;
  }
  std::size_t start = 0;
  // Empty pieces are skipped, so "/usr/bin::/bin" checks only /usr/bin and /bin, and the first
  // executable found wins.
  while (start <= searchPath.size()) {
    const std::size_t end = std::min(searchPath.find(':', start), searchPath.size());
    if (end > start) {
      std::string candidate = searchPath.substr(start, end - start) + "/" + name;
      if (IsExecutableFile(candidate)) return candidate;
    }
    start = end + 1;
  }
  return std::nullopt;
}

std::string DefaultSearchPath() { return "/usr/local/bin:/usr/bin:/bin"; }

ChildProcess::~ChildProcess() {
  // A pid_ of -1 marks a child already reaped by WaitUntil.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  // Blocks until the killed child is reaped, retrying when a signal interrupts the wait.
  while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
}

std::optional<int> ChildProcess::WaitUntil(std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child runs, so this polls every 5 ms instead of
    // blocking past the deadline.
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      // Cleared so that the destructor does not signal a pid that was already reaped.
      pid_ = -1;
      return status;
    }
    // On an error the pid is kept, and the destructor kills and reaps the child.
    if (done < 0 && errno != EINTR) return std::nullopt;
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    ::usleep(5000);
  }
}

std::optional<std::string> OutputOf(const std::string& program,
                                    const std::vector<std::string>& arguments,
                                    std::chrono::milliseconds timeout, std::size_t maxBytes) {
  int fds[2];
  // O_CLOEXEC keeps both ends out of the child, except that the write end is copied to standard
  // output, and dup2 does not carry the flag over.
  if (::pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
  PipeEnd readEnd(fds[0]), writeEnd(fds[1]);
  SpawnActions actions;
  posix_spawn_file_actions_addopen(actions.Get(), 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(actions.Get(), writeEnd.Get(), 1);
  posix_spawn_file_actions_addopen(actions.Get(), 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv = ArgvOf(arguments);
  pid_t pid = -1;
  // No attributes here: unlike in StartDetached, the child stays in this session, since it is
  // killed if it overruns. posix_spawn does not search PATH, so program must be a path.
  if (posix_spawn(&pid, program.c_str(), actions.Get(), nullptr, argv.data(), environ) != 0) {
    return std::nullopt;
  }
  ChildProcess child(pid);
  // The parent's copy of the write end must be closed, or read would never see end of file while
  // this process still holds it.
  writeEnd.Close();
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::string output;
  // On every early return the child is killed and reaped on the way out.
  if (!ReadUntil(readEnd.Get(), deadline, maxBytes, output)) return std::nullopt;
  readEnd.Close();
  // The same deadline bounds reading and waiting together, so timeout covers the whole run.
  const std::optional<int> status = child.WaitUntil(deadline);
  if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) return std::nullopt;
  return output;
}

int StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                  std::chrono::milliseconds waitFor) {
  SpawnActions actions;
  // All three streams go to /dev/null, so the program never writes into the companion's output.
  posix_spawn_file_actions_addopen(actions.Get(), 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(actions.Get(), 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(actions.Get(), 2, "/dev/null", O_WRONLY, 0);
  SpawnAttributes attributes;
  std::vector<char*> argv = ArgvOf(arguments);
  pid_t pid = -1;
  if (const int error =
          posix_spawn(&pid, program.c_str(), actions.Get(), attributes.Get(), argv.data(), environ);
      error != 0) {
    return error;
  }
  // With no wait, the child is not reaped here.
  if (waitFor.count() == 0) return 0;
  // A program that is still running after waitFor is left to run on its own; one that ended is
  // reaped here.
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + waitFor;
  for (;;) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    // Ended within waitFor: 0 on exit status 0, and -1 on any other status or on death by a
    // signal.
    if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : -1;
    // Still running at the deadline, or a waitpid error, counts as started: 0.
    if ((done < 0 && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) return 0;
    ::usleep(10000);
  }
}

int ReplaceProcessWith(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<char*> argv = ArgvOf(arguments);
  // exec discards unflushed stdio buffers, so all C streams are flushed first.
  std::fflush(nullptr);
  ::execv(program.c_str(), argv.data());
  // execv returns only on failure, with errno set.
  return errno;
}

}  // namespace kobanto::companion
