// The real companion run against stand-in mail clients: each fake records the arguments it was
// started with, and the table checks them, for one awkward file name and for all of them at once.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Unit2/MailHandoff.h"
#include "companion/NoticeText.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace kobanto {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

// Records its arguments, each followed by a NUL byte, under its own name. Only shell built-ins:
// PATH holds nothing but the test's bin folder.
constexpr const char* kFakeProgram = R"(#!/bin/sh
printf '%s\0' "$@" > "${0%/*}/../record/${0##*/}"
)";

// A file name as it is on disk and as a URI spells it (every byte but A-Za-z0-9-._~/ encoded).
// A name that is not UTF-8 reaches the mail clients as a link named like it with U+FFFD in place
// of each stray byte (standIn, standInEncoded).
struct Name {
  std::string raw;
  std::string encoded;
  // Empty for UTF-8 names; Expected then uses raw and encoded directly.
  std::string standIn = "";
  std::string standInEncoded = "";
};

// Each encoded form percent-encodes raw byte by byte: ',' is %2C, ' ' %20, '%' itself %25. The
// last three are not UTF-8 and carry the link name they expect; the first and third of these have
// the same standIn, so two raw names share one link name.
const Name kNames[] = {
    {"S_DSC0001.JPG", "S_DSC0001.JPG"},
    {"S_Tokyo, Kyoto.jpg", "S_Tokyo%2C%20Kyoto.jpg"},
    {"S_it's.jpg", "S_it%27s.jpg"},
    {"S_写真.jpg", "S_%E5%86%99%E7%9C%9F.jpg"},
    {"S_50%off.jpg", "S_50%25off.jpg"},
    {"S_a\\tb.jpg", "S_a%5Ctb.jpg"},
    {"S_two  blanks.jpg", "S_two%20%20blanks.jpg"},
    {"S_say \"hi\".jpg", "S_say%20%22hi%22.jpg"},
    {"memo&a=b+c #1?.txt", "memo%26a%3Db%2Bc%20%231%3F.txt"},
    {"S_\xff\xfe.jpg", "S_%FF%FE.jpg", "S_\uFFFD\uFFFD.jpg", "S_%EF%BF%BD%EF%BF%BD.jpg"},
    // Shift_JIS for 写真, as a Windows archive leaves it: its middle bytes happen to be UTF-8.
    {"S_\x8e\xca\x90^.jpg", "S_%8E%CA%90%5E.jpg", "S_\uFFFD\u0290^.jpg",
     "S_%EF%BF%BD%CA%90%5E.jpg"},
    // Another name whose stand-in is the same as the first one's.
    {"S_\xfe\xff.jpg", "S_%FE%FF.jpg", "S_\uFFFD\uFFFD.jpg", "S_%EF%BF%BD%EF%BF%BD.jpg"},
};

// How a client takes attachments: one comma-joined attachment= argument, --attach followed by
// paths, one mailto: URI with attach= parameters, or one --attach= per file.
enum class Form { kThunderbird, kAttachList, kEvolution, kKMail };

struct ClientCase {
  const char* label;
  const char* desktopId;  // what xdg-mime answers
  const char* exec;       // the entry's Exec line; {bin} stands for the test's bin folder
  const char* program;    // the fake that must be started
  // These come before the attachment arguments. KMail's "my profile"-style quoting and %c are
  // resolved here: %c becomes the entry's Name, which DesktopEntry sets to the label, hence
  // "KMail".
  Args fixed;             // the arguments the entry itself gives
  Form form;
};

// Lets failure output name a parameterised case by its label.
void PrintTo(const ClientCase& c, std::ostream* os) { *os << c.label; }

// Only Thunderbird's Exec uses an absolute {bin} path; the others are found through PATH.
// Evolution's %U takes a list, the others %u.
const ClientCase kClients[] = {
    {"Thunderbird",
     "thunderbird.desktop",
     "{bin}/thunderbird %u",
     "thunderbird",
     {},
     Form::kThunderbird},
    {"Icedove", "icedove.desktop", "icedove %u", "icedove", {}, Form::kThunderbird},
    {"Betterbird",
     "eu.betterbird.Betterbird.desktop",
     "betterbird -P \"my profile\" %u",
     "betterbird",
     {"-P", "my profile"},
     Form::kThunderbird},
    {"ThunderbirdEsr",
     "thunderbird-esr.desktop",
     "thunderbird-esr %u",
     "thunderbird-esr",
     {},
     Form::kThunderbird},
    {"ClawsMail", "claws-mail.desktop", "claws-mail %u", "claws-mail", {}, Form::kAttachList},
    {"Sylpheed", "sylpheed.desktop", "sylpheed %u", "sylpheed", {}, Form::kAttachList},
    {"Evolution", "org.gnome.Evolution.desktop", "evolution %U", "evolution", {}, Form::kEvolution},
    {"KMail",
     "org.kde.kmail2.desktop",
     "kmail -qwindowtitle %c %u",
     "kmail",
     {"-qwindowtitle", "KMail"},
     Form::kKMail},
};

// Each test gets fresh folders: bin is the whole PATH and holds the fakes, files holds the
// attachments, record collects what each fake was started with, runtime is where links appear, and
// data/applications holds desktop entries.
class MailClientTable : public test::TempDirTest, public ::testing::WithParamInterface<ClientCase> {
 protected:
  void SetUp() override {
    for (const char* folder :
         {"bin", "files", "home", "record", "runtime", "data", "data/applications"}) {
      fs::create_directory(Path(folder));
    }
    // The expected URIs below spell the folder as it is.
    ASSERT_EQ(Path("files").find_first_not_of(
                  "/ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~"),
              std::string::npos)
        << "this test needs a temporary folder whose path has no byte a URI encodes";
    // Every name exists on disk so the companion handles real files.
    for (const Name& name : kNames) test::WriteText(Path("files/" + name.raw), "attachment");
    for (const char* program :
         {"thunderbird", "icedove", "betterbird", "thunderbird-esr", "claws-mail", "sylpheed",
          "evolution", "kmail", "geary", "xdg-email", "xdg-open"}) {
      // geary, xdg-email and xdg-open are fakes too, so a run that starts one of them leaves a
      // record the fallback tests check for.
      Executable("bin/" + std::string(program), kFakeProgram);
    }
  }

  void Executable(const std::string& relative, const std::string& text) {
    test::WriteText(Path(relative), text);
    ::chmod(Path(relative).c_str(), 0755);
  }

  // A stand-in xdg-mime that records its arguments and answers with desktopId.
  void FakeXdgMime(const std::string& answer) {
    // The answer line is appended to the recording script, so xdg-mime both records its query and
    // prints the id; an empty answer prints an empty line.
    Executable("bin/xdg-mime", std::string(kFakeProgram) + "printf '%s\\n' '" + answer + "'\n");
  }

  void DesktopEntry(const std::string& id, const std::string& exec, const std::string& name) {
    std::string line = exec;
    // Only the first {bin} is replaced; the Exec lines here hold at most one.
    if (std::size_t at = line.find("{bin}"); at != std::string::npos) {
      line.replace(at, 5, Path("bin"));
    }
    // A minimal entry registered for mailto:, placed under XDG_DATA_HOME where the run looks.
    test::WriteText(Path("data/applications/" + id),
                    "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + line +
                        "\nMimeType=x-scheme-handler/mailto;\n");
  }

  test::ProcessResult Run(const std::vector<const Name*>& names,
                          const std::string& workingFolder = "") {
    std::vector<std::string> list;
    for (const Name* name : names) {
      // With a working folder the names are given relative, to check that the client still gets
      // absolute paths.
      list.push_back(workingFolder.empty() ? Path("files/" + name->raw) : name->raw);
    }
    return RunWith(list, workingFolder);
  }

  // Runs the companion with the hand-off string of paths, in a private environment.
  test::ProcessResult RunWith(const std::vector<std::string>& paths,
                              const std::string& workingFolder = "") {
    test::ProcessOptions options;
    // Only the test's folders are visible: system data points at a folder never created, and the
    // display and session-bus variables are given no value, so the run has no display.
    options.env = {{"PATH", Path("bin")},
                   {"HOME", Path("home")},
                   {"XDG_DATA_HOME", Path("data")},
                   {"XDG_DATA_DIRS", Path("no-system-data")},
                   {"XDG_RUNTIME_DIR", Path("runtime")},
                   {"DISPLAY", std::nullopt},
                   {"WAYLAND_DISPLAY", std::nullopt},
                   {"DBUS_SESSION_BUS_ADDRESS", std::nullopt}};
    options.workingFolder = workingFolder;
    // The companion's one argument is the hand-off string built from all the paths.
    return test::RunProcess({KOBANTO_COMPANION, BuildAttachmentString(paths)}, options);
  }

  std::optional<Args> Recorded(const std::string& program) {
    // nullopt means the fake was never started, which tests compare against directly.
    if (!test::Exists(Path("record/" + program))) return std::nullopt;
    const std::string text = test::ReadText(Path("record/" + program));
    Args args;
    // Each NUL ends one argument, so an empty argument still becomes its own element; an empty
    // record gives no arguments.
    for (std::size_t start = 0; start < text.size();) {
      const std::size_t end = text.find('\0', start);
      args.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    return args;
  }

  // The link the companion made for name: one below the runtime folder, named name.standIn and
  // pointing at the file. Its path as given and as a URI spells it.
  std::pair<std::string, std::string> StandIn(const Name& name) {
    const std::string target = Path("files/" + name.raw);
    // Finds the symlink under runtime whose target is the file, checks its filename against
    // standIn, and builds its URI from the link's folder plus standInEncoded.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Path("runtime"))) {
      if (entry.is_symlink() && fs::read_symlink(entry.path()) == target) {
        const std::string link = entry.path().string();
        EXPECT_EQ(entry.path().filename(), name.standIn);
        const std::string folder = link.substr(0, link.rfind('/') + 1);
        return {link, folder + name.standInEncoded};
      }
    }
    // No matching link fails the test and gives empty strings.
    ADD_FAILURE() << "no stand-in link for " << target;
    return {};
  }

  // What a client must receive for names, after the entry's own arguments.
  Args Expected(Form form, const std::vector<const Name*>& names) {
    // The trailing slash is part of every expected path and URI.
    const std::string folder = Path("files") + "/";
    Args args;
    std::string joined;
    for (const Name* name : names) {
      std::string path = folder + name->raw, uri = "file://" + folder + name->encoded;
      // A name that is not UTF-8 is expected as its link, in path and URI alike.
      if (!name->standIn.empty()) {
        std::tie(path, uri) = StandIn(*name);
        uri = "file://" + uri;
      }
      switch (form) {
        case Form::kThunderbird:
          joined += (joined.empty() ? "" : ",") + uri;
          break;
        case Form::kAttachList:
          // --attach appears once, before the first path; these clients take plain paths, not
          // URIs.
          if (args.empty()) args.push_back("--attach");
          args.push_back(path);
          break;
        case Form::kEvolution:
          joined += (joined.empty() ? "mailto:?attach=" : "&attach=") + uri.substr(7);
          break;
        case Form::kKMail:
          args.push_back("--attach=" + uri);
          break;
      }
    }
    // The single quotes are part of the one attachment argument.
    if (form == Form::kThunderbird) return {"-compose", "attachment='" + joined + "'"};
    if (form == Form::kEvolution) return {joined};
    return args;
  }

  void ExpectClientGets(const std::vector<const Name*>& names) {
    const ClientCase& client = GetParam();
    // Each case rewrites bin/xdg-mime with its own id, then writes the entry that id names.
    FakeXdgMime(client.desktopId);
    DesktopEntry(client.desktopId, client.exec, client.label);
    const test::ProcessResult result = Run(names);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // xdg-mime must be asked only for the mailto: handler.
    EXPECT_EQ(Recorded("xdg-mime"), (Args{"query", "default", "x-scheme-handler/mailto"}));
    // The entry's own arguments come first, then the attachment arguments.
    Args expected = client.fixed;
    for (std::string& arg : Expected(client.form, names)) expected.push_back(arg);
    EXPECT_EQ(Recorded(client.program), expected);
  }
};

// kNames[1] has a comma and a space, which the Thunderbird form must encode so the comma-joined
// list stays unambiguous.
TEST_P(MailClientTable, OneFileArrivesUnderItsExactName) { ExpectClientGets({&kNames[1]}); }

TEST_P(MailClientTable, EveryFileArrivesUnderItsExactName) {
  std::vector<const Name*> all;
  for (const Name& name : kNames) all.push_back(&name);
  ExpectClientGets(all);
}

// The label names each instantiation in the test output.
INSTANTIATE_TEST_SUITE_P(Clients, MailClientTable, ::testing::ValuesIn(kClients),
                         [](const auto& info) { return std::string(info.param.label); });

class MailClientFallback : public MailClientTable {};

// Without a display nothing is started: standard error says why and where the pictures are.
TEST_F(MailClientFallback, WithoutAClientThatTakesFilesNothingIsStartedAndTheFolderIsNamed) {
  // A plain name, one holding a backslash, and one that is not UTF-8.
  const std::vector<const Name*> names{&kNames[1], &kNames[5], &kNames[9]};
  // Every failure ends with the same two lines: kPicturesAreIn, then the folder holding the files.
  const std::string where =
      "SendTo.exe: " + std::string(companion::kPicturesAreIn) + "\n" + Path("files") + "\n";
  struct Setup {
    const char* label;
    std::function<void()> prepare;
    int status;
    std::string why;
  };
  // Status 3 marks a missing or unusable mailto: handler; 127 is a client program that cannot be
  // found.
  const Setup setups[] = {
      {"xdg-mime answers nothing", [&] { FakeXdgMime(""); }, 3,
       "mailto: を開くプログラムが設定されていません"},
      {"xdg-mime fails", [&] { Executable("bin/xdg-mime", "#!/bin/sh\nexit 4\n"); }, 3,
       "mailto: を開くプログラムが設定されていません"},
      {"xdg-mime is missing", [&] { fs::remove(Path("bin/xdg-mime")); }, 3,
       "mailto: を開くプログラムが設定されていません"},
      {"the entry is missing", [&] { FakeXdgMime("claws-mail.desktop"); }, 3,
       "mailto: を開くプログラム claws-mail.desktop が見つかりません"},
      {"the entry's quoting is broken",
       [&] {
         FakeXdgMime("claws-mail.desktop");
         DesktopEntry("claws-mail.desktop", "\"claws-mail %u", "Claws Mail");
       },
       3, "mailto: を開くプログラム claws-mail.desktop が見つかりません"},
      {"the client is not installed",
       [&] {
         FakeXdgMime("claws-mail.desktop");
         DesktopEntry("claws-mail.desktop", "claws-mail %u", "Claws Mail");
         fs::remove(Path("bin/claws-mail"));
       },
       127,
       "メールソフト Claws Mail (claws-mail.desktop) (claws-mail) を起動できません: "
       "プログラムまたはそのインタプリタが見つかりません"},
      // xdg-email would hand such a client a mailto: link with attach= parameters, which most
      // programs (every web browser) drop without a word.
      {"a client we do not know",
       [&] {
         FakeXdgMime("org.gnome.Geary.desktop");
         DesktopEntry("org.gnome.Geary.desktop", "geary %U", "Geary");
       },
       3, "mailto: を開くプログラム Geary (org.gnome.Geary.desktop) にはファイルを添付できません"},
  };
  for (const Setup& setup : setups) {
    SCOPED_TRACE(setup.label);
    // Each setup starts from an empty applications folder and a claws-mail fake, because an
    // earlier setup may remove it; xdg-mime is rewritten or removed by the setup itself.
    fs::remove_all(Path("data/applications"));
    fs::create_directory(Path("data/applications"));
    if (!test::Exists(Path("bin/claws-mail"))) Executable("bin/claws-mail", kFakeProgram);
    setup.prepare();
    const test::ProcessResult result = Run(names);
    EXPECT_EQ(result.status, setup.status);
    EXPECT_EQ(result.err, "SendTo.exe: " + setup.why + "\n" + where);
    // None of the programs that could be started may leave a record.
    for (const char* program : {"claws-mail", "geary", "xdg-email", "xdg-open"}) {
      EXPECT_EQ(Recorded(program), std::nullopt) << program;
    }
  }
}

TEST_F(MailClientFallback, AClientReachedThroughALinkIsKnownByItsTarget) {
  // The entry names mail-client, a symlink to the thunderbird fake; it must be handled in
  // Thunderbird form, and the fake records under mail-client because it uses the name it was
  // started by.
  fs::create_symlink(Path("bin/thunderbird"), Path("bin/mail-client"));
  FakeXdgMime("mail-client.desktop");
  DesktopEntry("mail-client.desktop", "mail-client %u", "Mail");
  const test::ProcessResult result = Run({&kNames[2]});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(Recorded("mail-client"), Expected(Form::kThunderbird, {&kNames[2]}));
}

TEST_F(MailClientFallback, RelativePathsAreGivenToTheClientAbsolute) {
  FakeXdgMime("claws-mail.desktop");
  DesktopEntry("claws-mail.desktop", "claws-mail %u", "Claws Mail");
  // Runs inside files with relative names.
  const test::ProcessResult result = Run({&kNames[1], &kNames[3]}, Path("files"));
  EXPECT_EQ(result.status, 0) << result.err;
  // Expected builds absolute paths from Path("files"), so a relative path reaching the client
  // fails here.
  EXPECT_EQ(Recorded("claws-mail"), Expected(Form::kAttachList, {&kNames[1], &kNames[3]}));
}

TEST_F(MailClientFallback, AClientThatCannotStartIsReportedWithTheFolder) {
  FakeXdgMime("thunderbird.desktop");
  DesktopEntry("thunderbird.desktop", "thunderbird %u", "Thunderbird");
  // Japanese names grow threefold as a URI: a few hundred of them no longer fit in the one
  // argument Thunderbird takes them in (the kernel allows 128 KiB).
  std::vector<std::string> many;
  // 写 is three UTF-8 bytes and nine encoded characters, so each URI holds about 740 bytes; 200 of
  // them make roughly 148,000 bytes, over 131,072.
  for (int i = 0; i < 200; ++i) {
    std::string name = "/photos/" + std::to_string(i);
    for (int j = 0; j < 80; ++j) name += "写";
    many.push_back(name + ".jpg");
  }
  const struct {
    const char* label;
    const char* script;
    std::vector<std::string> paths;
    int status;
    std::string reason;
  } failures[] = {
      {"its interpreter is missing",
       "#!/no/such/shell\n",
       {Path("files/S_DSC0001.JPG")},
       127,
       "プログラムまたはそのインタプリタが見つかりません"},
      {"it is no program",
       "just text\n",
       {Path("files/S_DSC0001.JPG")},
       126,
       "実行できる形式のファイルではありません"},
      {"the files do not fit in its command line", kFakeProgram, many, 126,
       "添付するファイルが多すぎます"},
  };
  // Each failure replaces the thunderbird fake: 127 for a missing interpreter, 126 for text that
  // is no program or a command line that does not fit.
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.label);
    Executable("bin/thunderbird", failure.script);
    const test::ProcessResult result = RunWith(failure.paths);
    EXPECT_EQ(result.status, failure.status);
    // The folder named last is the first path's folder: files for the first two failures, /photos
    // for the long list.
    const std::string folder = failure.paths.front().substr(0, failure.paths.front().rfind('/'));
    EXPECT_EQ(result.err, "SendTo.exe: メールソフト Thunderbird (" + Path("bin/thunderbird") +
                              ") を起動できません: " + failure.reason + "\nSendTo.exe: " +
                              std::string(companion::kPicturesAreIn) + "\n" + folder + "\n");
    // The long-list case uses the recording fake, so an empty record shows it was never started.
    EXPECT_EQ(Recorded("thunderbird"), std::nullopt);
    EXPECT_EQ(Recorded("xdg-email"), std::nullopt);
  }
}

// The desktop's choice as the desktop stores it, read by the real xdg-mime.
TEST_F(MailClientFallback, TheChoiceInMimeappsListIsFollowed) {
  // This test runs the real xdg-mime, so it is skipped where that is absent.
  if (!test::Exists("/usr/bin/xdg-mime")) GTEST_SKIP() << "xdg-utils is not installed";
  // PATH lists bin first, so the fake must go for the real xdg-mime to be found.
  fs::remove(Path("bin/xdg-mime"));
  fs::create_directory(Path("config"));
  // Both clients have entries; only mimeapps.list says sylpheed.
  test::WriteText(Path("config/mimeapps.list"),
                  "[Default Applications]\nx-scheme-handler/mailto=sylpheed.desktop\n");
  DesktopEntry("claws-mail.desktop", "claws-mail %u", "Claws Mail");
  DesktopEntry("sylpheed.desktop", "sylpheed %u", "Sylpheed");
  test::ProcessOptions options;
  options.env = {{"PATH", Path("bin") + ":/usr/bin:/bin"}, {"HOME", Path("home")},
                 {"XDG_CONFIG_HOME", Path("config")},      {"XDG_CONFIG_DIRS", Path("config")},
                 {"XDG_DATA_HOME", Path("data")},          {"XDG_DATA_DIRS", Path("no-data")}};
  // With no desktop named, the choice can come only from the mimeapps.list written above.
  for (const char* unset :
       {"XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
        "KDE_SESSION_VERSION", "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID",
        "XDG_MENU_PREFIX", "DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"}) {
    options.env[unset] = std::nullopt;
  }
  const test::ProcessResult result = test::RunProcess(
      {KOBANTO_COMPANION, BuildAttachmentString({Path("files/" + kNames[1].raw)})}, options);
  EXPECT_EQ(result.status, 0) << result.err;
  // The chosen client gets the file in its attach-list form, and xdg-email is never used.
  EXPECT_EQ(Recorded("sylpheed"), Expected(Form::kAttachList, {&kNames[1]}));
  EXPECT_EQ(Recorded("xdg-email"), std::nullopt);
}

// Mail clients in a sandbox get only files they can read, under their exact names; for others the
// companion helps by hand (without a display here: nothing is started, standard error says why).
class SandboxedClient : public MailClientTable {
 protected:
  // A snap's command is a link to snapd's launcher, which the stand-in replaces.
  void SnapEntry() {
    // snap-bin/thunderbird links to the bin/snap fake, which records under thunderbird, the name
    // it was started by; bin/env lets the Exec's env prefix run.
    fs::create_directory(Path("snap-bin"));
    Executable("bin/snap", kFakeProgram);
    fs::create_symlink(Path("bin/snap"), Path("snap-bin/thunderbird"));
    fs::create_symlink("/usr/bin/env", Path("bin/env"));
    FakeXdgMime("thunderbird_thunderbird.desktop");
    DesktopEntry("thunderbird_thunderbird.desktop",
                 "env BAMF_DESKTOP_FILE_HINT=/var/lib/snapd/desktop/applications/"
                 "thunderbird_thunderbird.desktop " +
                     Path("snap-bin/thunderbird") + " %u",
                 "Thunderbird");
  }

  // flatpak run records its arguments; document-export records each call and answers with the
  // file's path inside the sandbox, unless the file portal-down exists.
  void FlatpakEntry() {
    // document-export appends each call, so the exports of all files accumulate, exits 1 while
    // portal-down exists, and otherwise prints a path inside the sandbox ending in the file's base
    // name.
    Executable("bin/flatpak", R"(#!/bin/sh
record="${0%/*}/../record"
if [ "$1" = document-export ]; then
  printf '%s\0' "$@" >> "$record/flatpak-export"
  [ -e "${0%/*}/../portal-down" ] && exit 1
  for last; do :; done
  printf '/run/user/1000/doc/3f2a9c1e/%s\n' "${last##*/}"
  exit 0
fi
printf '%s\0' "$@" > "$record/flatpak"
)");
    FakeXdgMime("org.mozilla.Thunderbird.desktop");
    DesktopEntry("org.mozilla.Thunderbird.desktop", kFlatpakExec, "Thunderbird");
  }

  // The @@u and @@ markers stay in the run command as they are; the attachment arguments follow
  // after them.
  static constexpr const char* kFlatpakExec =
      "{bin}/flatpak run --branch=stable --arch=x86_64 --command=thunderbird --file-forwarding "
      "org.mozilla.Thunderbird @@u %u @@";
  const Args kFlatpakRun{"run",
                         "--branch=stable",
                         "--arch=x86_64",
                         "--command=thunderbird",
                         "--file-forwarding",
                         "org.mozilla.Thunderbird",
                         "@@u",
                         "@@"};
};

TEST_F(SandboxedClient, ASnapGetsPicturesInTheHomeFolder) {
  SnapEntry();
  // Files in a visible folder of home are given by their own paths with no link; the folder's
  // Japanese name is percent-encoded in each URI.
  fs::create_directories(Path("home/Pictures/旅行"));
  std::vector<std::string> paths, uris;
  for (const Name* name : {&kNames[1], &kNames[3], &kNames[4]}) {
    paths.push_back(Path("home/Pictures/旅行/" + name->raw));
    test::WriteText(paths.back(), "attachment");
    uris.push_back("file://" + Path("home/Pictures/") + "%E6%97%85%E8%A1%8C/" + name->encoded);
  }
  const test::ProcessResult result = RunWith(paths);
  EXPECT_EQ(result.status, 0) << result.err;
  // Recorded under thunderbird, the link's name, with all three URIs in one attachment argument.
  EXPECT_EQ(Recorded("thunderbird"),
            (Args{"-compose", "attachment='" + uris[0] + "," + uris[1] + "," + uris[2] + "'"}));
}

TEST_F(SandboxedClient, ASnapIsNotGivenPicturesItCannotRead) {
  SnapEntry();
  fs::create_directories(Path("home/.cache"));
  fs::create_directories(Path("home/snap/thunderbird"));
  test::WriteText(Path("home/.cache/S_a.jpg"), "attachment");
  test::WriteText(Path("home/snap/thunderbird/S_a.jpg"), "attachment");
  test::WriteText(Path("home/S_b.jpg"), "attachment");
  // kNames[0] lies in the test's temporary folder, outside home; kNames[9] would need a link under
  // runtime, also outside home.
  const struct {
    const char* label;
    std::vector<std::string> paths;
  } cases[] = {
      {"outside the home folder (the temporary folder)",
       {Path("home/S_b.jpg"), Path("files/" + kNames[0].raw)}},
      {"in a hidden folder", {Path("home/.cache/S_a.jpg")}},
      {"in the snaps' own folder", {Path("home/snap/thunderbird/S_a.jpg")}},
      {"a name that is not UTF-8 (its stand-in link is outside)", {Path("files/" + kNames[9].raw)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const test::ProcessResult result = RunWith(c.paths);
    // Only the first line is compared; the lines after it name the folder.
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.err.substr(0, result.err.find('\n')),
              "SendTo.exe: メールソフト Thunderbird (thunderbird_thunderbird.desktop) "
              "はサンドボックスの中で動くため、このファイルを読めません");
    EXPECT_EQ(Recorded("thunderbird"), std::nullopt);
  }
}

TEST_F(SandboxedClient, AFlatpakGetsEveryPictureThroughTheDocumentPortal) {
  FlatpakEntry();
  const std::vector<const Name*> names{&kNames[1], &kNames[2], &kNames[3]};
  const test::ProcessResult result = Run(names);
  EXPECT_EQ(result.status, 0) << result.err;
  Args exports;
  std::string list;
  for (const Name* name : names) {
    // Each file is exported on its own, marked transient and for the client's app id.
    for (const char* arg : {"document-export", "--transient", "--app=org.mozilla.Thunderbird"}) {
      exports.push_back(arg);
    }
    exports.push_back(Path("files/" + name->raw));
    // The URI uses the path the fake printed, with the file's name percent-encoded.
    list += (list.empty() ? "" : ",") + std::string("file:///run/user/1000/doc/3f2a9c1e/") +
            name->encoded;
  }
  EXPECT_EQ(Recorded("flatpak-export"), exports);
  Args run = kFlatpakRun;
  // The attachment arguments follow the whole run command, after the closing @@.
  run.insert(run.end(), {"-compose", "attachment='" + list + "'"});
  EXPECT_EQ(Recorded("flatpak"), run);
}

TEST_F(SandboxedClient, AFlatpakIsNotStartedWithoutTheDocumentPortal) {
  FlatpakEntry();
  // With the export failing, nothing may be started and the run ends with status 3.
  test::WriteText(Path("portal-down"), "");
  const test::ProcessResult result = Run({&kNames[1], &kNames[2]});
  EXPECT_EQ(result.status, 3);
  EXPECT_EQ(result.err.substr(0, result.err.find('\n')),
            "SendTo.exe: メールソフト Thunderbird (org.mozilla.Thunderbird.desktop) "
            "はサンドボックスの中で動くため、このファイルを読めません");
  EXPECT_EQ(Recorded("flatpak"), std::nullopt);
}

}  // namespace
}  // namespace kobanto
