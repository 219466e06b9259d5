/*
 * Implements the ProgramTest fixture and the file-inspection helpers its checks use. SetUp lays
 * out the test folder and copies the built program into bin. Picture and Watch snapshot sources
 * with StateOf. Run starts the copy through a shell that applies Limits under a controlled
 * environment. Afterwards it compares each watched source, and unless checkSettingsUntouched_ is
 * off, the settings file and the bin listing, with their state before the run.
 */
#include "tests/support/ProgramFixture.h"

#include <dirent.h>

#include <chrono>
#include <thread>

#include "platform/posix/Cp932.h"

namespace kobanto::test {

FileState StateOf(const std::string& path) {
  FileState state;
  struct stat st {};
  // lstat describes a symlink itself rather than its target; a missing path leaves exists false
  // and everything else at zero.
  if (::lstat(path.c_str(), &st) != 0) return state;
  state.exists = true;
  state.kind = st.st_mode & S_IFMT;
  // The modification time is kept so that rewriting a file with the same bytes still counts as a
  // change.
  state.mtimeSec = st.st_mtim.tv_sec;
  state.mtimeNsec = st.st_mtim.tv_nsec;
  if (S_ISREG(st.st_mode)) state.bytes = ReadBytes(path);
  return state;
}

std::set<std::string> NamesIn(const std::string& folder) {
  std::set<std::string> names;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.insert(name);
    }
    ::closedir(dir);
  }
  return names;
}

std::set<std::string> OutputsIn(const std::string& folder) {
  std::set<std::string> outputs;
  for (const std::string& name : NamesIn(folder)) {
    // rfind from position 0 succeeds only when the name begins with "S_".
    if (name.rfind("S_", 0) == 0) outputs.insert(name);
  }
  return outputs;
}

// For example, Reported("x") gives "x.\n".
std::string Reported(std::string_view message) { return std::string(message) + ".\n"; }

void ProgramTest::SetUp() {
  for (auto sub : {"bin", "in", "out", "tmp", "home", "mail", "tools"}) {
    // mkdir fails on an existing folder, and ASSERT stops SetUp at the first failure.
    ASSERT_EQ(::mkdir(Path(sub).c_str(), 0755), 0);
  }
  // The copy runs from bin, so a settings file or companion placed there sits beside the program.
  CopyFile(KOBANTO_BINARY, Path("bin/kobanto"));
}

std::string ProgramTest::Picture(const std::string& path, int width, int height) {
  JpegRecipe recipe;
  recipe.width = width;
  recipe.height = height;
  return Picture(path, recipe);
}

std::string ProgramTest::Picture(const std::string& path, const JpegRecipe& recipe) {
  const std::string full = Path(path);
  WriteJpeg(full, recipe);
  Watch(full);
  return full;
}

void ProgramTest::Watch(const std::string& path) { watched_[path] = StateOf(path); }

void ProgramTest::ExpectWatchedUnchanged() const {
  for (const auto& [path, before] : watched_) {
    EXPECT_EQ(StateOf(path), before) << "a source changed: " << path;
  }
}

void ProgramTest::WriteSettings(std::string_view utf8) {
  // value() throws when the text has no code page 932 form.
  WriteSettingsBytes(Utf8ToCp932(utf8).value());
}

void ProgramTest::WriteSettingsBytes(std::string_view bytes) {
  WriteText(Path("bin/kobanto.ini"), bytes);
}

std::string ProgramTest::SettingsText(const std::string& saveFolder, bool attach,
                                      std::string_view imageLines) {
  // Lines end in CR LF as on Windows; the text is still UTF-8 here and is converted by
  // WriteSettings.
  return "[縮小後画像]\r\n" + std::string(imageLines) + "保存先フォルダ=" + saveFolder +
         "\r\n[設定]\r\nメールに添付=" + (attach ? "1" : "0") + "\r\n";
}

// The script finds mail beside bin by stripping its own file name from $0. It writes the argument
// without a line end, and writes done last, so done existing means received is complete.
void ProgramTest::FakeCompanion() {
  const std::string script = Path("bin/SendTo.exe");
  WriteText(script,
            "#!/bin/sh\nmail=\"${0%/*}/../mail\"\nprintf '%s' \"$1\" > \"$mail/received\"\n"
            "echo \"$#\" > \"$mail/done\"\n");
  ::chmod(script.c_str(), 0755);
}

std::string ProgramTest::Received() {
  // Waits at most 400 × 25 ms = 10 s. echo adds a line end, so a single argument reads "1\n".
  for (int i = 0; i < 400 && !Exists(Path("mail/done")); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  EXPECT_EQ(ReadText(Path("mail/done")), "1\n") << "the companion got one argument";
  return ReadText(Path("mail/received"));
}

bool ProgramTest::CompanionRan() const { return Exists(Path("mail/done")); }

ProcessResult ProgramTest::Run(const std::vector<std::string>& args, const Limits& limits) {
  // The limits are set by a shell that then becomes the program.
  std::string limitCommands;
  if (limits.fileBlocks > 0)
    limitCommands += "ulimit -f " + std::to_string(limits.fileBlocks) + "; ";
  if (limits.addressKib > 0)
    limitCommands += "ulimit -v " + std::to_string(limits.addressKib) + "; ";
  const std::string streams = limits.closedStandardStreams ? " <&- >&- 2>&-" : "";
  // "sh" becomes $0 and the program with its arguments becomes "$@". exec replaces the shell, so
  // the limits and closed streams apply to the program and the status is its own.
  std::vector<std::string> argv{"/bin/sh", "-c", limitCommands + "exec \"$@\"" + streams, "sh",
                                Path("bin/kobanto")};
  argv.insert(argv.end(), args.begin(), args.end());

  ProcessOptions options;
  // Display variables are removed so a run is headless by default. HOME and TMPDIR point into the
  // test folder, and tools comes first on PATH.
  options.env = {{"DISPLAY", std::nullopt},         {"WAYLAND_DISPLAY", std::nullopt},
                 {"QT_QPA_PLATFORM", std::nullopt}, {"HOME", Path("home")},
                 {"TMPDIR", Path("tmp")},           {"PATH", Path("tools") + ":/usr/bin:/bin"},
                 {"XDG_RUNTIME_DIR", std::nullopt}, {"XDG_DATA_HOME", std::nullopt}};
  if (!limits.display.empty()) {
    // A desktop session: the display and a private runtime folder, as a session has.
    const std::string runtime = Path("runtime");
    ::mkdir(runtime.c_str(), 0700);
    options.env["DISPLAY"] = limits.display;
    options.env["XDG_RUNTIME_DIR"] = runtime;
  }
  options.unprivileged = limits.unprivileged;
  options.workingFolder = limits.workingFolder;
  options.timeoutSeconds = limits.timeoutSeconds;
  options.standardErrorReaderGone = limits.standardErrorReaderGone;

  const std::string settingsPath = Path("bin/kobanto.ini");
  // Snapshots are taken before the run so the checks below catch any write made by it.
  const FileState settingsBefore = StateOf(settingsPath);
  const std::set<std::string> binBefore = NamesIn(Path("bin"));
  ProcessResult result = RunProcess(argv, options);

  ExpectWatchedUnchanged();
  if (checkSettingsUntouched_) {
    EXPECT_EQ(StateOf(settingsPath), settingsBefore) << "conversion mode changed the settings";
    EXPECT_EQ(NamesIn(Path("bin")), binBefore) << "conversion mode wrote into its own folder";
  }
  return result;
}

}  // namespace kobanto::test
