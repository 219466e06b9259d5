/*
 * Checks how the companion reads .desktop files and finds the entry of the mailto handler.
 * ParseDesktopEntry turns file text into a DesktopEntry from its [Desktop Entry] group only.
 * ExecArguments and ExecArgumentsWithUrl split that entry's Exec value into arguments, expanding
 * or dropping field codes; they yield nothing for unbalanced quotes or when no program remains.
 * IsWebBrowser reads the entry's categories. DesktopIdFromAnswer takes the desktop id from the
 * answer xdg-mime printed, and ApplicationFolders and FindDesktopFile map that id to a file
 * through the XDG data folders.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "companion/DesktopEntry.h"
#include "companion/DesktopFiles.h"
#include "companion/MailtoHandler.h"
#include "tests/support/TempDir.h"

namespace kobanto::companion {
namespace {

using Args = std::vector<std::string>;

// One row of the Exec table. A nullopt in args means the line gives nothing to run.
struct ExecCase {
  const char* exec;          // the Exec value as the file holds it
  std::optional<Args> args;  // what the entry runs, launched without files
};

// Prints only the Exec text, so a failing parameter is shown by the line it came from.
void PrintTo(const ExecCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.exec); }

// Name=Mail Client, Icon=mail, and the entry lives at /apps/mail.desktop.
const ExecCase kExecCases[] = {
    {"thunderbird %u", Args{"thunderbird"}},
    {"/usr/bin/thunderbird %u", Args{"/usr/bin/thunderbird"}},
    {"evolution %U", Args{"evolution"}},
    {"  claws-mail   %u  ", Args{"claws-mail"}},
    {"betterbird -P \"my profile\" %u", Args{"betterbird", "-P", "my profile"}},
    {"kmail -qwindowtitle %c %u", Args{"kmail", "-qwindowtitle", "Mail Client"}},
    {"app %i %k", Args{"app", "--icon", "mail", "/apps/mail.desktop"}},
    {"app --file=%f --url=%u --rate=100%%", Args{"app", "--file=", "--url=", "--rate=100%"}},
    {"app %F %d %D %n %N %v %m %x", Args{"app"}},
    // Inside double quotes \" \` \$ \\ stand for the character; the file's own string escapes
    // are resolved first, so a file writes \\\\ for one backslash here.
    {R"("/opt/My Mail/run" "a \"b\" \`c\` \$d \\\\e" \\x)",
     Args{"/opt/My Mail/run", "a \"b\" `c` $d \\e", "x"}},
    {R"(run\sit "tab\there")", Args{"run", "it", "tab\there"}},
    {"run \"\" ''", Args{"run", "", ""}},
    {"run 'single quoted %%'", Args{"run", "single quoted %"}},
    {"run \"open", std::nullopt},
    {"run 'open", std::nullopt},
    {"%u", std::nullopt},
    {"", std::nullopt},
};

class ExecLine : public ::testing::TestWithParam<ExecCase> {};

TEST_P(ExecLine, SplitsIntoTheArgumentsItRuns) {
  // Name and Icon here feed %c and %i, and %k takes the path given below. For example, "app %i %k"
  // becomes "app", "--icon", "mail", "/apps/mail.desktop".
  const std::string file =
      std::string("[Desktop Entry]\nName=Mail Client\nIcon=mail\nExec=") + GetParam().exec + "\n";
  const std::optional<DesktopEntry> entry = ParseDesktopEntry(file);
  ASSERT_TRUE(entry.has_value());
  // Without files, %u and %f expand to nothing even inside a word, so "--file=%f" leaves
  // "--file=". A line holding only "%u" leaves no program, which gives nullopt.
  EXPECT_EQ(ExecArguments(*entry, "/apps/mail.desktop"), GetParam().args);
}

INSTANTIATE_TEST_SUITE_P(Table, ExecLine, ::testing::ValuesIn(kExecCases));

// Launched with the one URL "mailto:", the first file or URL code takes it, the rest stay empty.
TEST(ExecLineWithUrl, TheFirstFieldCodeTakesTheUrl) {
  const struct {
    const char* exec;
    std::optional<Args> args;
  } cases[] = {
      {"firefox %u", Args{"firefox", "mailto:"}},
      {"chromium --new-window %U", Args{"chromium", "--new-window", "mailto:"}},
      {"app --url=%u %U %f", Args{"app", "--url=mailto:"}},
      {"flatpak run --file-forwarding org.mozilla.Thunderbird @@u %u @@",
       Args{"flatpak", "run", "--file-forwarding", "org.mozilla.Thunderbird", "@@u",
            "mailto:", "@@"}},
      {"app", Args{"app"}},
      {"app \"%u", std::nullopt},
  };
  // Only the first file or URL code takes the URL, so in "app --url=%u %U %f" the %U and %f
  // vanish. Text such as "@@u" stays literal. With no field code the URL is not appended.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.exec);
    const std::optional<DesktopEntry> entry =
        ParseDesktopEntry(std::string("[Desktop Entry]\nExec=") + c.exec + "\n");
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(ExecArgumentsWithUrl(*entry, "/apps/x.desktop", "mailto:"), c.args);
  }
}

TEST(DesktopEntryCategories, AWebBrowserSaysSoInItsCategories) {
  const struct {
    const char* lines;
    bool browser;
  } cases[] = {
      {"Categories=Network;WebBrowser;\n", true},
      {"Categories=WebBrowser\n", true},
      {"Categories=GNOME;GTK;Network;Email;\n", false},
      {"Categories=Network;WebBrowserish;\n", false},
      {"", false},
      {"[Desktop Action new]\nCategories=WebBrowser;\n", false},
  };
  // Categories are matched as whole semicolon-separated items, so "WebBrowserish" does not count.
  // The trailing semicolon is optional, and Categories inside an action group is ignored.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    const std::optional<DesktopEntry> entry =
        ParseDesktopEntry(std::string("[Desktop Entry]\nExec=app %u\n") + c.lines);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(IsWebBrowser(*entry), c.browser);
  }
}

// The parser accepts CRLF line ends and trims spaces around "=". It skips comments and localized
// keys such as Name[ja] and Exec[de]. The first Exec wins over a later one, and a repeated
// [Desktop Entry] group adds nothing, so the icon stays empty.
TEST(DesktopEntryFile, ReadsOnlyTheMainGroup) {
  const std::optional<DesktopEntry> entry = ParseDesktopEntry(
      "# a comment\r\n"
      "[Desktop Action Compose]\r\nExec=claws-mail --compose\r\n"
      "[Desktop Entry]\r\n"
      "Name[ja]=クローズ\r\nName = Claws Mail\r\n"
      "Exec[de]=falsch\r\n#Exec=commented\r\nExec = claws-mail %u\r\nExec=second\r\n"
      "[Desktop Action Receive]\r\nExec=claws-mail --receive-all\r\n"
      "[Desktop Entry]\r\nIcon=from-a-repeated-group\r\n");
  ASSERT_TRUE(entry.has_value());
  EXPECT_EQ(entry->exec, "claws-mail %u");
  EXPECT_EQ(entry->name, "Claws Mail");
  EXPECT_EQ(entry->icon, "");
}

// An entry needs Exec in its main group; Exec in an action group alone is not enough.
TEST(DesktopEntryFile, WithoutAnExecLineThereIsNothingToRun) {
  EXPECT_FALSE(ParseDesktopEntry("[Desktop Entry]\nName=Link\nType=Link\nURL=https://x/\n"));
  EXPECT_FALSE(ParseDesktopEntry("[Desktop Action New]\nExec=mail --new\n"));
  EXPECT_FALSE(ParseDesktopEntry(""));
}

// Only the first line is used, trimmed of spaces and the CR. It must end in ".desktop" with a name
// before it, and an empty first line does not fall through to the second.
TEST(MailtoHandlerAnswer, TakesTheFirstLineWhenItNamesADesktopEntry) {
  EXPECT_EQ(DesktopIdFromAnswer("thunderbird.desktop\n"), "thunderbird.desktop");
  EXPECT_EQ(DesktopIdFromAnswer("  org.kde.kmail2.desktop \r\nsecond.desktop\n"),
            "org.kde.kmail2.desktop");
  EXPECT_FALSE(DesktopIdFromAnswer(""));
  EXPECT_FALSE(DesktopIdFromAnswer("\nthunderbird.desktop\n"));
  EXPECT_FALSE(DesktopIdFromAnswer(".desktop\n"));
  EXPECT_FALSE(DesktopIdFromAnswer("xdg-mime: no method available\n"));
}

class DesktopFileSearch : public test::TempDirTest {
 protected:
  void Entry(const std::string& relative) {
    std::filesystem::create_directories(std::filesystem::path(Path(relative)).parent_path());
    test::WriteText(Path(relative), "[Desktop Entry]\nExec=x\n");
  }
};

TEST_F(DesktopFileSearch, FollowsTheDataFoldersInOrder) {
  // With empty values, the defaults are the home's .local/share, then /usr/local/share and
  // /usr/share. Otherwise the data home comes first, then each item of the colon list; the empty
  // item between "::" is skipped.
  EXPECT_EQ(ApplicationFolders("/home/u", "", ""),
            (std::vector<std::string>{"/home/u/.local/share/applications",
                                      "/usr/local/share/applications", "/usr/share/applications"}));
  EXPECT_EQ(ApplicationFolders("/home/u", "/data", "/a::/b"),
            (std::vector<std::string>{"/data/applications", "/a/applications", "/b/applications"}));

  Entry("user/applications/mail.desktop");
  Entry("system/applications/mail.desktop");
  Entry("system/applications/other.desktop");
  const std::vector<std::string> folders{Path("user/applications"), Path("system/applications")};
  // When two folders hold the same id, the earlier folder wins.
  EXPECT_EQ(FindDesktopFile("mail.desktop", folders), Path("user/applications/mail.desktop"));
  EXPECT_EQ(FindDesktopFile("other.desktop", folders), Path("system/applications/other.desktop"));
  EXPECT_EQ(FindDesktopFile("missing.desktop", folders), std::nullopt);
}

TEST_F(DesktopFileSearch, FindsAnEntryInASubfolderByItsDashedId) {
  Entry("apps/kde4/kmail.desktop");
  Entry("apps/org-vendor/mail-client.desktop");
  const std::vector<std::string> folders{Path("apps")};
  // A dash in the id may stand for a subfolder, so "kde4-kmail.desktop" finds kde4/kmail.desktop,
  // and folders whose own names hold dashes still resolve.
  EXPECT_EQ(FindDesktopFile("kde4-kmail.desktop", folders), Path("apps/kde4/kmail.desktop"));
  EXPECT_EQ(FindDesktopFile("org-vendor-mail-client.desktop", folders),
            Path("apps/org-vendor/mail-client.desktop"));
  // Ids holding a slash or "..", lacking ".desktop", or being ".desktop" alone give nothing.
  for (const char* id : {"kde4/kmail.desktop", "../apps/kde4-kmail.desktop", "kmail", ".desktop"}) {
    EXPECT_EQ(FindDesktopFile(id, folders), std::nullopt) << id;
  }
}

}  // namespace
}  // namespace kobanto::companion
