// The real companion when the pictures cannot be attached, on a private X server with a private
// D-Bus session bus: the mailto handler (a stand-in web browser or sandboxed client) opens a plain
// new message, the real Thunar answers org.freedesktop.FileManager1 (or, on a bus without a file
// manager, a stand-in xdg-open opens the folders), and the window captioned "Kobanto" is read back
// and closed with the keyboard, as a user would.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <future>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Unit2/MailHandoff.h"
#include "companion/NoticeText.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"
#include "tests/support/XServer.h"

extern char** environ;

namespace kobanto {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Args = std::vector<std::string>;

// Records its arguments, each followed by a NUL byte, under its own name.
constexpr const char* kRecorder = R"(#!/bin/sh
printf '%s\0' "$@" > "${0%/*}/../record/${0##*/}"
)";

// Waits for check() up to timeout; true when it held.
template <typename Check>
bool WaitFor(Check check, std::chrono::seconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (check()) return true;
    std::this_thread::sleep_for(100ms);
  }
  return check();
}

// A program running beside the test with its standard output in a file, ended with the object.
class Background {
 public:
  Background(const Args& argv, const std::string& output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const int error = posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) throw std::runtime_error("cannot start " + argv[0]);
  }
  ~Background() {
    ::kill(pid_, SIGTERM);
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  Background(const Background&) = delete;
  Background& operator=(const Background&) = delete;

 private:
  pid_t pid_ = -1;
};

// A private session bus (dbus-daemon) that activates services from serviceFolder only, with the
// environment the services it starts are to get. On the way out it ends the services it started
// (the file manager and its settings daemon) and itself.
class SessionBus {
 public:
  SessionBus(const std::string& folder, const std::string& serviceFolder,
             const test::ProcessOptions& environment) {
    const std::string config = folder + "/bus.conf";
    test::WriteText(
        config, R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=)" +
                    folder + R"(</listen>
  <servicedir>)" + serviceFolder +
                    R"(</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)");
    const test::ProcessResult started = test::RunProcess(
        {"dbus-daemon", "--config-file=" + config, "--fork", "--print-address=1", "--print-pid=1"},
        environment);
    std::istringstream lines(started.out);
    std::string pid;
    std::getline(lines, address_);
    std::getline(lines, pid);
    if (started.status != 0 || address_.empty() || pid.empty()) {
      throw std::runtime_error("dbus-daemon did not start: " + started.err);
    }
    pid_ = std::stoi(pid);
  }
  ~SessionBus() {
    for (const char* name : {"org.freedesktop.FileManager1", "org.xfce.Xfconf"}) {
      if (const std::optional<int> pid = OwnerPid(name)) ::kill(*pid, SIGTERM);
    }
    ::kill(pid_, SIGTERM);
  }
  SessionBus(const SessionBus&) = delete;
  SessionBus& operator=(const SessionBus&) = delete;

  const std::string& Address() const { return address_; }

 private:
  std::optional<int> OwnerPid(const std::string& name) const {
    const test::ProcessResult answer =
        test::RunProcess({"dbus-send", "--bus=" + address_, "--print-reply",
                          "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                          "org.freedesktop.DBus.GetConnectionUnixProcessID", "string:" + name});
    const std::size_t at = answer.out.find("uint32 ");
    if (answer.status != 0 || at == std::string::npos) return std::nullopt;
    return std::stoi(answer.out.substr(at + 7));
  }

  std::string address_;
  pid_t pid_ = -1;
};

// The ShowItems calls dbus-monitor saw: the URIs of each.
std::vector<Args> ShowItemsCalls(const std::string& monitorOutput) {
  std::vector<Args> calls;
  std::istringstream lines(monitorOutput);
  std::string line;
  bool inCall = false, inArray = false;
  while (std::getline(lines, line)) {
    if (line.starts_with("method call ")) {
      inCall = line.ends_with("member=ShowItems");
      if (inCall) calls.emplace_back();
      inArray = false;
    } else if (inCall && line.find("array [") != std::string::npos) {
      inArray = true;
    } else if (inCall && line.find(']') != std::string::npos && inArray) {
      inArray = false;
    } else if (inArray) {
      const std::size_t open = line.find('"'), close = line.rfind('"');
      if (open != std::string::npos && close > open) {
        calls.back().push_back(line.substr(open + 1, close - open - 1));
      }
    }
  }
  return calls;
}

struct Outcome {
  test::ProcessResult result;
  std::string notice;  // the window's caption and text, as the window held them
  bool windowSeen = false;
};

class HelpByHand : public test::TempDirTest {
 protected:
  void SetUp() override {
    for (const char* folder : {"bin", "record", "home", "data", "data/applications", "runtime",
                               "config", "services", "files", "files/one", "files/two"}) {
      fs::create_directory(Path(folder));
    }
    ::chmod(Path("runtime").c_str(), 0700);
    pictures_ = {Path("files/one/S_DSC0001.JPG"), Path("files/one/S_Tokyo, Kyoto.jpg"),
                 Path("files/two/S_写真.jpg")};
    uris_ = {"file://" + Path("files/one/S_DSC0001.JPG"),
             "file://" + Path("files/one/S_Tokyo%2C%20Kyoto.jpg"),
             "file://" + Path("files/two/S_%E5%86%99%E7%9C%9F.jpg")};
    for (const std::string& picture : pictures_) test::WriteText(picture, "picture");
    Executable("bin/browser", kRecorder);
    // Appends each folder it is asked to open, one a line.
    Executable("bin/xdg-open",
               "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"${0%/*}/../record/xdg-open\"\n");
    Entry("browser.desktop",
          "[Desktop Entry]\nType=Application\nName=Browser\nExec=" + Path("bin/browser") +
              " %u\nCategories=Network;WebBrowser;\n"
              "MimeType=text/html;x-scheme-handler/mailto;\n");
  }

  void Executable(const std::string& relative, const std::string& text) {
    test::WriteText(Path(relative), text);
    ::chmod(Path(relative).c_str(), 0755);
  }
  void Entry(const std::string& id, const std::string& text) {
    test::WriteText(Path("data/applications/" + id), text);
  }
  void MailtoHandler(const std::string& desktopId) {
    Executable("bin/xdg-mime", "#!/bin/sh\nprintf '%s\\n' '" + desktopId + "'\n");
  }

  // The environment of everything the test starts: a private home, data and runtime folders.
  test::ProcessOptions Private() const {
    test::ProcessOptions options;
    options.env = {{"HOME", Path("home")},
                   {"XDG_CONFIG_HOME", Path("config")},
                   {"XDG_CACHE_HOME", Path("home/.cache")},
                   {"XDG_DATA_HOME", Path("data")},
                   {"XDG_RUNTIME_DIR", Path("runtime")},
                   {"DISPLAY", display_},
                   {"WAYLAND_DISPLAY", std::nullopt},
                   {"DBUS_SESSION_BUS_ADDRESS", std::nullopt},
                   {"QT_QPA_PLATFORM", std::nullopt}};
    return options;
  }

  // Starts the X server and the bus; with fileManager, the bus starts the real Thunar.
  void StartDesktop(bool fileManager) {
    x_.emplace(24);
    display_ = x_->Display();
    bus_.emplace(Path("runtime"), fileManager ? "/usr/share/dbus-1/services" : Path("services"),
                 Private());
    monitor_.emplace(Args{"dbus-monitor", "--address", bus_->Address(),
                          "type='method_call',interface='org.freedesktop.FileManager1'"},
                     Path("monitor.txt"));
    ASSERT_TRUE(WaitFor(
        [&] { return test::ReadText(Path("monitor.txt")).find("NameLost") != std::string::npos; },
        30s))
        << "dbus-monitor did not start";
  }

  // Runs the companion with the three pictures; once its window is up, reads it back and
  // presses Enter in it.
  Outcome RunCompanion() {
    fs::remove(Path("notice.txt"));
    test::ProcessOptions options = Private();
    options.env["PATH"] = Path("bin");
    options.env["XDG_DATA_DIRS"] = Path("no-system-data");
    options.env["DBUS_SESSION_BUS_ADDRESS"] = bus_->Address();
    options.env["KOBANTO_NOTICE_RECORD"] = Path("notice.txt");
    options.timeoutSeconds = 120;
    std::future<test::ProcessResult> run = std::async(std::launch::async, [&] {
      return test::RunProcess({KOBANTO_COMPANION, BuildAttachmentString(pictures_)}, options);
    });
    Outcome outcome;
    std::string window;
    outcome.windowSeen =
        WaitFor(
            [&] {
              if (run.wait_for(0s) == std::future_status::ready) return true;
              const test::ProcessResult found =
                  test::RunProcess({"xdotool", "search", "--name", "^Kobanto$"}, Private());
              window = found.out.substr(0, found.out.find('\n'));
              return found.status == 0 && !window.empty() && test::Exists(Path("notice.txt"));
            },
            90s) &&
        !window.empty();
    if (outcome.windowSeen) {
      outcome.notice = test::ReadText(Path("notice.txt"));
      // A key sent while the window is still being set up can go unseen: press again until the
      // window has closed and the companion ended.
      WaitFor(
          [&] {
            test::RunProcess({"xdotool", "key", "--window", window, "Return"}, Private());
            return run.wait_for(1s) == std::future_status::ready;
          },
          60s);
    }
    outcome.result = run.get();
    return outcome;
  }

  std::optional<Args> Recorded(const std::string& program) {
    if (!test::Exists(Path("record/" + program))) return std::nullopt;
    const std::string text = test::ReadText(Path("record/" + program));
    Args args;
    const char separator = program == "xdg-open" ? '\n' : '\0';
    for (std::size_t start = 0; start < text.size();) {
      const std::size_t end = text.find(separator, start);
      args.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    return args;
  }

  // The ShowItems calls the bus saw, once dbus-monitor has written the expected number of them (it
  // writes beside the test, and may be a moment behind on a loaded machine) or 10 s have passed.
  std::vector<Args> ShowItems(std::size_t expected) {
    std::vector<Args> calls;
    WaitFor(
        [&] {
          calls = ShowItemsCalls(test::ReadText(Path("monitor.txt")));
          return calls.size() >= expected;
        },
        10s);
    return calls;
  }

  // Waits for a Thunar window on each folder of the pictures.
  bool ThunarShowsBothFolders() {
    return WaitFor(
        [&] {
          const test::ProcessResult one =
              test::RunProcess({"xdotool", "search", "--name", "^one - "}, Private());
          const test::ProcessResult two =
              test::RunProcess({"xdotool", "search", "--name", "^two - "}, Private());
          return one.status == 0 && two.status == 0;
        },
        60s);
  }

  static std::string Notice(std::string_view text) { return "Kobanto\n" + std::string(text); }

  std::vector<std::string> pictures_, uris_;
  std::string display_;
  std::optional<test::XServer> x_;
  std::optional<SessionBus> bus_;
  std::optional<Background> monitor_;
};

const char* const kBrowserLine =
    "SendTo.exe: mailto: を開くプログラム Browser (browser.desktop) "
    "はウェブブラウザなので、ファイルを添付できません\n";

TEST_F(HelpByHand, ABrowserOpensAPlainMessageAndThunarShowsThePicturesSelected) {
  MailtoHandler("browser.desktop");
  StartDesktop(true);
  const Outcome outcome = RunCompanion();
  EXPECT_TRUE(outcome.windowSeen);
  EXPECT_EQ(outcome.notice, Notice(companion::kDragIntoOpenMessage));
  EXPECT_EQ(outcome.result.status, 3);
  EXPECT_EQ(outcome.result.err, kBrowserLine);
  EXPECT_EQ(Recorded("browser"), Args{"mailto:"});
  EXPECT_EQ(ShowItems(1), std::vector<Args>{uris_});
  EXPECT_TRUE(ThunarShowsBothFolders());
  EXPECT_EQ(Recorded("xdg-open"), std::nullopt);
}

TEST_F(HelpByHand, WithoutAMailtoHandlerThunarStillShowsThePictures) {
  MailtoHandler("");
  StartDesktop(true);
  const Outcome outcome = RunCompanion();
  EXPECT_TRUE(outcome.windowSeen);
  EXPECT_EQ(outcome.notice, Notice(companion::kDragIntoYourMail));
  EXPECT_EQ(outcome.result.status, 3);
  EXPECT_EQ(outcome.result.err, "SendTo.exe: mailto: を開くプログラムが設定されていません\n");
  EXPECT_EQ(Recorded("browser"), std::nullopt);
  EXPECT_EQ(ShowItems(1), std::vector<Args>{uris_});
  EXPECT_TRUE(ThunarShowsBothFolders());
}

// With no file manager on the bus, the folders are opened instead; sandboxed clients that cannot
// be given the files open a plain message the same way.
TEST_F(HelpByHand, WithoutAFileManagerOnTheBusTheFoldersAreOpened) {
  StartDesktop(false);
  const std::string folders = Path("files/one") + "\n" + Path("files/two");
  fs::create_directory(Path("snap-bin"));
  Executable("bin/snap", kRecorder);
  fs::create_symlink(Path("bin/snap"), Path("snap-bin/thunderbird"));
  fs::create_symlink("/usr/bin/env", Path("bin/env"));
  Entry("thunderbird_thunderbird.desktop",
        "[Desktop Entry]\nType=Application\nName=Thunderbird\nExec=env "
        "BAMF_DESKTOP_FILE_HINT=/var/lib/snapd/desktop/applications/"
        "thunderbird_thunderbird.desktop " +
            Path("snap-bin/thunderbird") + " %u\n");
  // A Flatpak whose document portal is not running.
  Executable("bin/flatpak", R"(#!/bin/sh
[ "$1" = document-export ] && exit 1
printf '%s\0' "$@" > "${0%/*}/../record/flatpak"
)");
  Entry("org.mozilla.Thunderbird.desktop",
        "[Desktop Entry]\nType=Application\nName=Thunderbird\nExec=" + Path("bin/flatpak") +
            " run --branch=stable --arch=x86_64 --command=thunderbird --file-forwarding "
            "org.mozilla.Thunderbird @@u %u @@\n");
  const std::string sandboxLine = "はサンドボックスの中で動くため、このファイルを読めません\n";
  const struct {
    const char* label;
    const char* handler;
    bool xdgOpenWorks;
    const char* launcher;  // the stand-in that must have been given a plain mailto:
    Args mailto;
    std::string notice;
    std::string err;
  } cases[] = {
      {"a browser",
       "browser.desktop",
       true,
       "browser",
       {"mailto:"},
       Notice(companion::kFolderOpenDragIntoOpenMessage),
       kBrowserLine},
      {"no handler",
       "",
       true,
       nullptr,
       {},
       Notice(companion::kFolderOpenDragIntoYourMail),
       "SendTo.exe: mailto: を開くプログラムが設定されていません\n"},
      {"a browser, and xdg-open fails",
       "browser.desktop",
       false,
       "browser",
       {"mailto:"},
       Notice(std::string(companion::kPicturesAreIn) + "\n" + folders),
       kBrowserLine},
      {"a snap that cannot read the temporary folder",
       "thunderbird_thunderbird.desktop",
       true,
       "thunderbird",
       {"mailto:"},
       Notice(companion::kFolderOpenDragIntoOpenMessage),
       "SendTo.exe: メールソフト Thunderbird (thunderbird_thunderbird.desktop) " + sandboxLine},
      {"a Flatpak without the document portal",
       "org.mozilla.Thunderbird.desktop",
       true,
       "flatpak",
       {"run", "--branch=stable", "--arch=x86_64", "--command=thunderbird", "--file-forwarding",
        "org.mozilla.Thunderbird", "@@u", "mailto:", "@@"},
       Notice(companion::kFolderOpenDragIntoOpenMessage),
       "SendTo.exe: メールソフト Thunderbird (org.mozilla.Thunderbird.desktop) " + sandboxLine},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(Path("record"));
    fs::create_directory(Path("record"));
    MailtoHandler(c.handler);
    Executable("bin/xdg-open", c.xdgOpenWorks ? "#!/bin/sh\nprintf '%s\\n' \"$1\" >> "
                                                "\"${0%/*}/../record/xdg-open\"\n"
                                              : "#!/bin/sh\nexit 3\n");
    const Outcome outcome = RunCompanion();
    EXPECT_TRUE(outcome.windowSeen);
    EXPECT_EQ(outcome.notice, c.notice);
    EXPECT_EQ(outcome.result.status, 3);
    EXPECT_EQ(outcome.result.err, c.err);
    if (c.launcher) {
      EXPECT_EQ(Recorded(c.launcher), c.mailto);
    }
    for (const char* other : {"browser", "thunderbird", "flatpak"}) {
      if (!c.launcher || std::string(other) != c.launcher) {
        EXPECT_EQ(Recorded(other), std::nullopt) << other;
      }
    }
    if (c.xdgOpenWorks) {
      EXPECT_EQ(Recorded("xdg-open"), (Args{Path("files/one"), Path("files/two")}));
    }
  }
  // Each run asked the bus first, and nothing answered.
  EXPECT_EQ(ShowItems(std::size(cases)), std::vector<Args>(std::size(cases), uris_));
}

}  // namespace
}  // namespace kobanto
