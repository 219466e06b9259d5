/*
 * Checks the long form of a path on the host's POSIX file system, inside a temporary folder that
 * holds Photos/DSC0001.JPG. An existing file keeps its spelling with runs of "/" collapsed, while
 * folders, trailing slashes, missing names, dangling links and the empty path all give "".
 * Relative paths are made absolute against the current folder. The search object's
 * exact-then-case-insensitive lookup gives the stored spelling on a card that accepts any case,
 * and nothing when a folder cannot be listed.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "Unit2/LongName.h"
#include "platform/posix/DirSearch.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unprivileged.h"

namespace kobanto {
namespace {

// The long form of a path on this host's file system, as the batch asks for it.
std::string LongFileName(const std::string& path) {
  // One search object, built once, serves every call in this file.
  static const posix::PosixDirSearch search;
  return kobanto::LongFileName(search.StartingPath(path), PosixPathRules(), search);
}

namespace fs = std::filesystem;

class HostLongName : public test::TempDirTest {
 protected:
  // Each test starts from the same folder and file; only the name matters, so the content is a
  // single byte.
  HostLongName() {
    fs::create_directory(Path("Photos"));
    test::WriteText(Path("Photos/DSC0001.JPG"), "x");
  }

  std::string Real(const std::string& name) const {
    // The current folder is reported with links resolved, so expectations for relative paths use
    // the canonical form of the temporary folder.
    return fs::canonical(dir_.Path()).string() + "/" + name;
  }
};

TEST_F(HostLongName, AnExistingFileKeepsItsSpelling) {
  EXPECT_EQ(LongFileName(Path("Photos/DSC0001.JPG")), Path("Photos/DSC0001.JPG"));
  test::WriteText(Path(".hidden.jpg"), "x");
  EXPECT_EQ(LongFileName(Path(".hidden.jpg")), Path(".hidden.jpg"));
  // Runs of "/" are written as one.
  EXPECT_EQ(LongFileName(dir_.Path() + "//Photos///DSC0001.JPG"), Path("Photos/DSC0001.JPG"));
}

TEST_F(HostLongName, MissingFilesAndFoldersAreEmpty) {
  for (const std::string& path : {Path("Photos/missing.jpg"), Path("Nope/a.jpg"), Path("Photos"),
                                  Path("Photos/"), Path("Photos/DSC0001.JPG/"), std::string()}) {
    EXPECT_EQ(LongFileName(path), "") << path;
  }
}

TEST_F(HostLongName, SymbolicLinksKeepTheirOwnNames) {
  // The link to a folder and the dangling link check that a path is judged by what it ends on.
  fs::create_symlink(Path("Photos/DSC0001.JPG"), Path("link.jpg"));
  fs::create_directory_symlink(Path("Photos"), Path("album"));
  fs::create_symlink(Path("gone.jpg"), Path("dangling.jpg"));
  EXPECT_EQ(LongFileName(Path("link.jpg")), Path("link.jpg"));
  EXPECT_EQ(LongFileName(Path("album/DSC0001.JPG")), Path("album/DSC0001.JPG"));
  // A link to a folder names a folder, so it gives "" like Photos itself does.
  EXPECT_EQ(LongFileName(Path("album")), "");
  EXPECT_EQ(LongFileName(Path("dangling.jpg")), "");
}

TEST_F(HostLongName, ARelativePathIsMadeAbsoluteAgainstTheCurrentFolder) {
  // The current folder is restored right after the two calls, so later tests see it unchanged.
  fs::path previous = fs::current_path();
  fs::current_path(dir_.Path());
  std::string plain = LongFileName("Photos/DSC0001.JPG");
  // "." and ".." stay as given: the kernel resolves them.
  std::string dotted = LongFileName("./Photos/../Photos/DSC0001.JPG");
  fs::current_path(previous);
  EXPECT_EQ(plain, Real("Photos/DSC0001.JPG"));
  EXPECT_EQ(dotted, Real("./Photos/../Photos/DSC0001.JPG"));
}

// Two names that differ only in case let the test tell the exact match apart from the first
// case-insensitive one.
TEST_F(HostLongName, SearchTakesTheExactNameFirstThenTheFirstCaseInsensitiveMatch) {
  posix::PosixDirSearch search;
  test::WriteText(Path("a.Jpg"), "x");
  test::WriteText(Path("A.jpg"), "x");
  EXPECT_EQ(search.Find(Path("photos")), "Photos");
  EXPECT_EQ(search.Find(Path("a.jpg")), "A.jpg");  // "A.jpg" sorts before "a.Jpg"
  EXPECT_EQ(search.Find(Path("a.Jpg")), "a.Jpg");
  EXPECT_EQ(search.Find(Path("b.jpg")), std::nullopt);
  EXPECT_EQ(search.Find(Path("Photos/")), std::nullopt);
}

// As on a FAT camera card, where the kernel finds a file under any spelling of its name.
class CaseInsensitiveCard final : public DirSearch {
 public:
  // Every path counts as an existing file, so only the search decides the spelling, which shows
  // that the stored case replaces the one given.
  bool NamesExistingFile(const std::string&) const override { return true; }
  std::optional<std::string> Find(const std::string& path) const override {
    return host_.Find(path);
  }

 private:
  posix::PosixDirSearch host_;
};

TEST_F(HostLongName, TheFileTakesItsStoredSpelling) {
  CaseInsensitiveCard card;
  EXPECT_EQ(LongFileName(Path("Photos/dsc0001.jpg"), PosixPathRules(), card),
            Path("Photos/DSC0001.JPG"));
}

TEST_F(HostLongName, AFolderThatCannotBeListedKeepsItsNameAsGiven) {
  fs::create_directory(Path("locked"));
  test::WriteText(Path("locked/a.jpg"), "x");
  ::chmod(Path("locked").c_str(), 0111);  // enter, but not list
  std::string path = Path("locked/a.jpg");
  // Run without privileges, because a privileged user can list a folder whose mode is 0111; the
  // return codes 1 and 2 tell which check failed.
  EXPECT_EQ(test::RunUnprivileged([&] {
              posix::PosixDirSearch search;
              if (LongFileName(path) != path) return 1;
              // No listing, so no case-insensitive fallback either.
              if (search.Find(Path("locked/A.JPG"))) return 2;
              return 0;
            }),
            0);
}

}  // namespace
}  // namespace kobanto
