/*
 * Helpers that run Windows programs under Wine for the conversion tests. WineCommand puts the
 * wine-run launcher and the prefix named in the environment before each program, and RunProbe runs
 * kobanto-probe that way. PrepareWine must run once before any test: it checks the display and the
 * code page, makes windows unmanaged, and starts a probe that keeps Wine's desktop up while this
 * process lives. WineProgramTest keeps the executable folder in exeFolder_, which
 * UseExecutableFolder resets and which the settings, companion and run helpers all use. RunWindows
 * runs Kobanto.exe through the probe's run command, parses its key-value lines into a WineRun, and
 * compares the executable folder with a snapshot taken before the run.
 */
#include "tests/windows/conversion/WineProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/posix/Cp932.h"

namespace kobanto::test {
namespace {

// A path the Windows build's ctest hands over in the environment.
std::string Given(const char* name) {
  // An unset variable and an empty one are both refused with an exception that names the variable;
  // PrepareWine catches it and returns its message as the problem.
  const char* value = std::getenv(name);
  if (!value || !*value) {
    throw std::runtime_error(std::string(name) +
                             " is not set: run the Windows suite with make "
                             "test-windows");
  }
  return value;
}

// The probe prints code page 932 text; the tests compare UTF-8.
std::string Utf8Of(std::string_view cp932) { return Cp932ToUtf8Lossy(cp932); }

// unicode: the probe printed UTF-8 (run --unicode), not code page 932.
WineRun ParseProbe(const ProcessResult& result, bool unicode) {
  // This lambda hides the file-level Utf8Of inside ParseProbe, so a value is converted from code
  // page 932 only when the probe was not run with --unicode.
  const auto Utf8Of = [unicode](std::string_view text) {
    return unicode ? std::string(text) : Cp932ToUtf8Lossy(text);
  };
  WineRun run;
  run.out = Utf8Of(result.out);
  run.err = result.err;
  // Lines are split from the raw bytes before any conversion; each line is a key, a blank and a
  // value, and keys not handled below are ignored.
  std::istringstream lines(result.out);
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t blank = line.find(' ');
    const std::string key = line.substr(0, blank);
    // A line without a blank gives an empty value, e.g. a bare "box" line adds an empty text.
    const std::string value = blank == std::string::npos ? "" : Utf8Of(line.substr(blank + 1));
    if (key == "box") {
      // Each box line appends, so boxes keeps every box the probe answered, in order; every other
      // key keeps only its last value.
      run.boxes.push_back(value);
    } else if (key == "box-lines") {
      run.boxLines = std::stoi(value);
    } else if (key == "box-icon") {
      run.boxIcon = value;
    } else if (key == "box-buttons") {
      run.boxButtons = value;
    } else if (key == "box-owner") {
      run.boxOwner = value;
    } else if (key == "box-others") {
      run.boxOthers = value;
    } else if (key == "window") {
      run.window = value;
    } else if (key == "exit") {
      run.exitStatus = std::stoi(value);
    }
  }
  return run;
}

}  // namespace

std::vector<std::string> WineCommand(const std::vector<std::string>& program) {
  // The prefix is read on each call, so a missing KOBANTO_WINE_PREFIX throws from Given here.
  std::vector<std::string> argv{KOBANTO_WINE_RUN, "--prefix", Given("KOBANTO_WINE_PREFIX")};
  argv.insert(argv.end(), program.begin(), program.end());
  return argv;
}

ProcessResult RunProbe(const std::vector<std::string>& args, int timeoutSeconds) {
  std::vector<std::string> program{Given("KOBANTO_PROBE")};
  program.insert(program.end(), args.begin(), args.end());
  ProcessOptions options;
  options.timeoutSeconds = timeoutSeconds;
  return RunProcess(WineCommand(program), options);
}

namespace {

// Starts kobanto-probe's "stay", which keeps Wine's desktop up until this process ends: its
// standard input is a pipe whose other end only this process holds. Returns once the desktop is
// up, so that no later program starts the desktop with a standard output of a test's, which the
// desktop would then hold open as long as it runs.
bool KeepWineDesktopUp() {
  // Both pipes are close-on-exec, so the child keeps only the ends that dup2 makes its standard
  // input and output. This process never closes input[1], so the child's standard input reaches
  // end of file only when this process ends.
  int input[2], output[2];
  if (::pipe2(input, O_CLOEXEC) != 0) return false;
  if (::pipe2(output, O_CLOEXEC) != 0) return false;
  std::vector<std::string> args = WineCommand({Given("KOBANTO_PROBE"), "stay"});
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], 0);
  posix_spawn_file_actions_adddup2(&actions, output[1], 1);
  // Standard error goes to /dev/null, so the long-lived desktop holds no descriptor of the test
  // run.
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  // posix_spawn does not search PATH, so argv[0] must be a usable path as it stands.
  const int status = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(input[0]);
  ::close(output[1]);
  // Its first line is "ready"; end of file instead means it failed.
  std::string line;
  char c = 0;
  pollfd ready{output[0], POLLIN, 0};
  // Reads one byte at a time and waits up to 60 s for each. It stops at the newline, at end of
  // file, on a read error or when a wait times out; a failed spawn skips the loop entirely.
  while (status == 0 && ::poll(&ready, 1, 60000) > 0 && ::read(output[0], &c, 1) == 1 &&
         c != '\n') {
    line += c;
  }
  ::close(output[0]);
  // Only an exact "ready" line counts; a timeout, an early end of file or any other text gives
  // false.
  return status == 0 && line == "ready";
}

}  // namespace

std::string PrepareWine() {
  const char* display = std::getenv("KOBANTO_TEST_DISPLAY");
  if (!display || !*display) {
    return "No test display: run the Windows suite through scripts/windows/with-xvfb (make "
           "test-windows).";
  }
  // Given throws when a variable is missing; the catch turns that into the returned problem, so it
  // does not escape before any test runs.
  try {
    const ProcessResult acp = RunProbe({"acp"});
    // The whole output must be exactly "932" followed by a newline; anything else is quoted back
    // together with the probe's error output.
    if (acp.status != 0 || acp.out != "932\n") {
      return "The ANSI code page under Wine is \"" + acp.out + "\", not 932. " + acp.err;
    }
    // Without a window manager on the test display, Wine waits 2 s for each window it hides to
    // be withdrawn by one; unmanaged windows are hidden at once.
    const ProcessResult managed = RunProcess(WineCommand(
        {"reg", "add", "HKCU\\Software\\Wine\\X11 Driver", "/v", "Managed", "/d", "N", "/f"}));
    if (managed.status != 0) return "Could not set up the Wine prefix: " + managed.err;
    // The desktop is started only after the code page check and the registry step have succeeded.
    if (!KeepWineDesktopUp()) return "Could not start kobanto-probe stay";
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

// E.g. the message "X" gives the box text "X.".
std::string Boxed(std::string_view message) { return std::string(message) + "."; }

void WineProgramTest::SetUp() {
  ProgramTest::SetUp();
  // wout must not exist yet; an existing one fails the set-up.
  ASSERT_EQ(::mkdir(Path("wout").c_str(), 0755), 0);
  UseExecutableFolder("winbin");
}

// E.g. "/tmp/t/in/a.jpg" becomes "Z:\tmp\t\in\a.jpg"; only the slashes change.
std::string WineProgramTest::Win(const std::string& linuxPath) {
  std::string path = "Z:" + linuxPath;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

void WineProgramTest::UseExecutableFolder(const std::string& name) {
  // The mkdir result is ignored, so an existing folder is reused. A companion or settings file
  // written earlier stays in the old folder, which is why a test that moves the folder calls
  // FakeWindowsCompanion again.
  exeFolder_ = Path(name);
  ::mkdir(exeFolder_.c_str(), 0755);
  CopyFile(Given("KOBANTO_EXE"), exeFolder_ + "/Kobanto.exe");
}

void WineProgramTest::WriteWindowsSettings(std::string_view utf8, const std::string& fileName) {
  WriteWindowsSettingsBytes(Utf8ToCp932(utf8).value(), fileName);
}

void WineProgramTest::WriteWindowsSettingsBytes(std::string_view bytes,
                                                const std::string& fileName) {
  WriteText(exeFolder_ + "/" + fileName, bytes);
}

void WineProgramTest::FakeWindowsCompanion() {
  CopyFile(Given("KOBANTO_FAKE_SENDTO"), exeFolder_ + "/SendTo.exe");
}

std::string WineProgramTest::WindowsReceived() {
  // Waits up to 400 × 25 ms, about 10 s, for mail/done; on a timeout it records a failure and
  // still reads mail/received.
  for (int i = 0; i < 400 && !Exists(Path("mail/done")); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  EXPECT_TRUE(Exists(Path("mail/done"))) << "SendTo.exe did not run";
  return Utf8Of(ReadText(Path("mail/received")));
}

WineRun WineProgramTest::RunWindows(const std::vector<std::string>& args,
                                    const WineOptions& options) {
  // The probe's options come before the program path, and the program path comes before
  // Kobanto.exe's own arguments.
  std::vector<std::string> probeArgs{"run", "--timeout", std::to_string(options.timeoutSeconds)};
  if (!options.hold.empty()) {
    probeArgs.push_back("--hold");
    probeArgs.push_back(options.hold);
  }
  if (options.unicode) probeArgs.push_back("--unicode");
  probeArgs.push_back(Win(exeFolder_ + "/Kobanto.exe"));
  probeArgs.insert(probeArgs.end(), args.begin(), args.end());

  // Every file of the executable folder, not only the settings file, is recorded by name and state
  // before the run.
  const std::set<std::string> binBefore = NamesIn(exeFolder_);
  std::map<std::string, FileState> settingsBefore;
  for (const std::string& name : binBefore) settingsBefore[name] = StateOf(exeFolder_ + "/" + name);

  // The outer limit is 60 s longer than the probe's own, so the probe's timeout takes effect first
  // and can still report a run that did not end.
  WineRun run = ParseProbe(RunProbe(probeArgs, options.timeoutSeconds + 60), options.unicode);
  // An empty exitStatus means the probe's timeout ran out before Kobanto.exe ended.
  EXPECT_TRUE(run.exitStatus) << "Kobanto.exe did not end:\n" << run.out << run.err;
  EXPECT_EQ(run.exitStatus.value_or(-1), 0) << "the exit status is 0 in every run";

  ExpectWatchedUnchanged();
  EXPECT_EQ(NamesIn(exeFolder_), binBefore) << "conversion mode wrote into its own folder";
  for (const auto& [name, before] : settingsBefore) {
    EXPECT_EQ(StateOf(exeFolder_ + "/" + name), before) << "conversion mode changed " << name;
  }
  return run;
}

}  // namespace kobanto::test
