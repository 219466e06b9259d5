#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace kobanto::companion {

// The executable a command name stands for: a name holding "/" is taken as it is, any other is
// looked up in the folders of searchPath (empty folders skipped). Only an executable regular file
// counts. Nothing when there is none.
std::optional<std::string> FindProgram(const std::string& name, const std::string& searchPath);

// The search path to use when PATH is not set at all, as the C library's exec functions do.
std::string DefaultSearchPath();

// A started child process that is killed and reaped when it goes out of scope, unless it has been
// waited for; so no early return leaves a zombie or a stray child behind.
class ChildProcess {
 public:
  explicit ChildProcess(pid_t pid) noexcept : pid_(pid) {}
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  // Waits for the child to end and returns its wait status; nothing when it is still running at
  // the deadline (it is then left to the destructor).
  std::optional<int> WaitUntil(std::chrono::steady_clock::time_point deadline);

 private:
  pid_t pid_;
};

// Runs program (a path) with arguments (argv[0] included), standard input from /dev/null and
// standard error discarded, and returns what it writes on standard output (at most maxBytes).
// Nothing when it cannot be started, ends with a status other than 0 or is still running after
// timeout, in which case it is killed.
std::optional<std::string> OutputOf(const std::string& program,
                                    const std::vector<std::string>& arguments,
                                    std::chrono::milliseconds timeout, std::size_t maxBytes);

// Starts program (a path) with arguments (argv[0] included) in a session of its own, its standard
// streams on /dev/null, and does not wait for it: it may outlive this process. Returns 0, or the
// errno of the failure to start it. If waitFor is not zero and the program ends within that time,
// its exit status counts: a status other than 0 is returned as -1.
int StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                  std::chrono::milliseconds waitFor = std::chrono::milliseconds(0));

// Replaces this process with program (a path), run with arguments (argv[0] included) and the
// current environment, without a shell. Returns the errno of the failure; on success it does not
// return.
int ReplaceProcessWith(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace kobanto::companion
