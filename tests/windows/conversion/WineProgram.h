#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/ProgramFixture.h"

namespace kobanto::test {

// What kobanto-probe saw of one run of Kobanto.exe: the error reports it answered and the
// completion window it closed, texts in UTF-8.
struct WineRun {
  std::optional<int> exitStatus;   // nothing: the run did not end in time
  std::vector<std::string> boxes;  // their texts, the report's line breaks taken out
  int boxLines = 0;                // how many lines the last box showed its text in
  std::string boxIcon, boxButtons, boxOwner, boxOthers;
  std::string window;    // "CAPTION LEFT TOP WIDTH HEIGHT", or empty
  std::string out, err;  // the probe's own output, for failure messages
};

// How Kobanto.exe is run.
struct WineOptions {
  std::string hold;  // a file kept open for writing meanwhile (Windows path)
  int timeoutSeconds = 60;
  // Started as Explorer starts programs, with a Unicode command line (the arguments in UTF-8
  // here); the boxes are then read in UTF-16.
  bool unicode = false;
};

// The wine-run command line that runs a Windows program in the test run's prefix.
std::vector<std::string> WineCommand(const std::vector<std::string>& program);
// Runs kobanto-probe with the given arguments and returns its result.
ProcessResult RunProbe(const std::vector<std::string>& args, int timeoutSeconds = 120);
// Checks and prepares the test run's Wine before the first test: a display to show windows on,
// code page 932 as the ANSI code page, unmanaged windows, and Wine's desktop kept up. Returns
// what is wrong, or nothing.
std::string PrepareWine();

// The fixture of the Linux build's end-to-end tests (bin/kobanto, in/, out/, mail/, ...) with,
// beside it, the real Kobanto.exe in an executable folder of its own (winbin/ unless a test picks
// another name) and wout/ for its outputs. Every Windows run checks, as the Linux runs do, that
// the watched sources are unchanged and that nothing was written into the executable folder.
class WineProgramTest : public ProgramTest {
 public:
  void SetUp() override;

  // The Windows path of a path under the test folder: drive Z: is Wine's view of "/".
  static std::string Win(const std::string& linuxPath);
  // Win(Path(name)).
  std::string WinPath(const std::string& name) const { return Win(Path(name)); }

  // Moves Kobanto.exe into another executable folder under the test folder.
  void UseExecutableFolder(const std::string& name);
  const std::string& ExeFolder() const { return exeFolder_; }

  // The settings file Kobanto.ini beside Kobanto.exe, given in UTF-8 and stored as code page 932.
  void WriteWindowsSettings(std::string_view utf8, const std::string& fileName = "Kobanto.ini");
  void WriteWindowsSettingsBytes(std::string_view bytes,
                                 const std::string& fileName = "Kobanto.ini");
  // The stand-in SendTo.exe beside Kobanto.exe; it writes what it receives to mail/.
  void FakeWindowsCompanion();
  // The parameters the stand-in received, in UTF-8 (waiting a while for it to run).
  std::string WindowsReceived();

  // Runs Kobanto.exe with these arguments, each in double quotes on its command line.
  WineRun RunWindows(const std::vector<std::string>& args, const WineOptions& options = {});

 private:
  std::string exeFolder_;
};

// The message box text of an error message: the message and the report's ".".
std::string Boxed(std::string_view message);
// The completion window as kobanto-probe reports it: caption, left, top, width and height.
inline constexpr char kCompletionWindow[] = "変換終了 192 107 240 55";

}  // namespace kobanto::test
