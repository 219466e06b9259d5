/*
 * Runs the built companion program (KOBANTO_COMPANION) as a child process and checks how it turns
 * one attachment string into an xdg-email call. The Companion fixture makes a bin folder in its
 * temporary directory. InstallComposer puts a fake xdg-email there, which writes its arguments to
 * composer-args one folder up. Run starts the companion with PATH naming only that folder and
 * collects its exit status and standard error. ComposerArgs splits the record back into arguments,
 * so a test calls InstallComposer before Run whenever it expects the composer to start.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Unit2/MailHandoff.h"
#include "tests/support/TempDir.h"

namespace kobanto {
namespace {

namespace fs = std::filesystem;

// Records its arguments, each followed by a NUL byte. Only shell built-ins: PATH holds nothing
// but this script's folder.
constexpr const char* kFakeComposer = R"(#!/bin/sh
printf '%s\0' "$@" > "${0%/*}/../composer-args"
)";

struct Outcome {
  // Stays -1 when posix_spawn fails, because Run returns before waitpid in that case.
  int status = -1;
  std::string errors;
};

class Companion : public test::TempDirTest {
 protected:
  Companion() { fs::create_directory(Path("bin")); }

  void InstallComposer() {
    test::WriteText(Path("bin/xdg-email"), kFakeComposer);
    ::chmod(Path("bin/xdg-email").c_str(), 0755);
  }

  // Runs the companion with the given arguments, PATH set to the test's bin folder only, and
  // returns its exit status and standard error.
  Outcome Run(const std::vector<std::string>& arguments) {
    std::vector<std::string> args{KOBANTO_COMPANION};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string pathVar = "PATH=" + Path("bin");
    char* envp[] = {pathVar.data(), nullptr};

    int pipeFds[2];
    // With O_CLOEXEC the child keeps only the dup2 copy on descriptor 2. A leftover write end in
    // the child would keep the read loop below from ever seeing end of file.
    EXPECT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    Outcome outcome;
    char buffer[512];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) outcome.errors.append(buffer, n);
    ::close(pipeFds[0]);
    if (rc != 0) return outcome;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal is reported as 128 plus the signal number, as shells do; for
    // example, SIGKILL (9) gives 137.
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return outcome;
  }

  std::vector<std::string> ComposerArgs() {
    std::string text = test::ReadText(Path("composer-args"));
    std::vector<std::string> args;
    // The fake composer ends every argument with a NUL. An empty record therefore yields no
    // arguments, and "a\0\0" yields "a" and "".
    for (std::size_t start = 0; start < text.size();) {
      std::size_t end = text.find('\0', start);
      args.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    return args;
  }
};

TEST_F(Companion, AttachesEveryPathThroughXdgEmail) {
  InstallComposer();
  std::string spaced = Path("S_写真 1.jpg"), odd = Path("a,\"b\".jpg"), plain = Path("S_b.jpg");
  // The empty path is dropped, and the others reach xdg-email in order and unchanged, including
  // spaces, commas, quotes and non-ASCII names.
  std::string text = BuildAttachmentString({spaced, "", odd, plain});
  Outcome outcome = Run({text});
  EXPECT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_EQ(ComposerArgs(),
            (std::vector<std::string>{"--attach", spaced, "--attach", odd, "--attach", plain}));
}

TEST_F(Companion, WithoutPathsItComplainsAndStartsNothing) {
  InstallComposer();
  // A quoted empty string, a string of separators only, and no argument at all each count as no
  // paths.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"\"\""}, std::vector<std::string>{",,"},
        std::vector<std::string>{}}) {
    Outcome outcome = Run(arguments);
    EXPECT_NE(outcome.status, 0);
    EXPECT_NE(outcome.errors.find("添付するファイルがありません"), std::string::npos)
        << outcome.errors;
  }
  // Checked once after all three runs: the composer never wrote its record.
  EXPECT_FALSE(test::Exists(Path("composer-args")));
}

TEST_F(Companion, AMissingXdgEmailIsReported) {
  // InstallComposer is not called, so the bin folder is empty and the companion must report the
  // missing xdg-email with status 127.
  Outcome outcome = Run({Path("a.jpg")});
  EXPECT_EQ(outcome.status, 127);
  EXPECT_NE(outcome.errors.find("xdg-email"), std::string::npos) << outcome.errors;
}

}  // namespace
}  // namespace kobanto
