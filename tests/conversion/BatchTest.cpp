/*
 * Runs RunBatch on a POSIX host in a temporary folder with in/ and out/ subfolders, a kobanto.ini
 * written in code page 932, generated JPEGs and a RecordingLauncher that notes companion launches
 * instead of starting them. The folder serves as the program folder, so settings are read there
 * and SendTo.exe is expected beside them. The cases cover an empty command line, conversion and
 * the comma-joined handoff string, a table of list shapes checked against BuildAttachmentString,
 * the save folder taken verbatim, the mail flag off, the TMPDIR fallback, the first error ending
 * the batch and unwritable save folders checked under RunUnprivileged.
 */
#include "Unit2/Batch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "Unit2/MailHandoff.h"
#include "platform/Errors.h"
#include "platform/posix/Cp932.h"
#include "platform/posix/DirSearch.h"
#include "tests/support/Fakes.h"
#include "tests/support/JpegMaker.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unprivileged.h"

namespace kobanto {
namespace {

using test::Arguments;
using test::Exists;

class BatchTest : public test::TempDirTest {
 public:
  void SetUp() override {
    ::mkdir(Path("in").c_str(), 0755);
    ::mkdir(Path("out").c_str(), 0755);
  }

  // Writes kobanto.ini (UTF-8 lines here, code page 932 on disk) with the save folder and flag.
  void WriteSettings(const std::string& saveFolder, bool attach, const std::string& more = "") {
    // Section and key are the ones the reader expects; extra image-section lines go in through
    // more, before the flag section.
    WriteRawSettings("[縮小後画像]\r\n保存先フォルダ=" + saveFolder + "\r\n" + more +
                     "[設定]\r\nメールに添付=" + (attach ? "1" : "0") + "\r\n");
  }
  void WriteRawSettings(const std::string& utf8) {
    // The converted text is unwrapped directly, so anything written here must be expressible in
    // code page 932.
    test::WriteText(Path("kobanto.ini"), Utf8ToCp932(utf8).value());
  }

  std::string Picture(const std::string& name, int width = 40, int height = 30) {
    test::JpegRecipe recipe;
    recipe.width = width;
    recipe.height = height;
    test::WriteJpeg(Path("in/" + name), recipe);
    // Returns the absolute input path, ready to pass as an argument.
    return Path("in/" + name);
  }

  bool Run(std::vector<std::string> args) {
    // Returns RunBatch's result; the tests expect false only when there are no arguments.
    return RunBatch(Arguments(std::move(args)),
                    BatchContext{Folder(), DisplayFormat{32}, launcher, PosixPathRules(), search});
  }

  std::string Out(const std::string& name) { return Path("out/" + name); }

  // Collects each launch's program and argument so the handoff can be compared as strings.
  test::RecordingLauncher launcher;
  const posix::PosixDirSearch search;
};

TEST_F(BatchTest, WithoutArgumentsNothingIsOpenedAndTheWindowStays) {
  EXPECT_FALSE(Run({}));
  // No settings were written, and the batch creates none when it has nothing to do.
  EXPECT_FALSE(Exists(Path("kobanto.ini")));
  EXPECT_TRUE(launcher.launches.empty());
}

TEST_F(BatchTest, ConvertsPicturesAndHandsEveryArgumentToTheCompanionInOrder) {
  WriteSettings(Path("out"), true);
  const std::string a = Picture("a.jpg"), b = Picture("b.JPG");
  test::WriteText(Path("in/notes.txt"), "notes");
  EXPECT_TRUE(Run({a, b, Path("in/notes.txt")}));
  // The input is 40 wide and the output 12, which is 30 % with no percent in the settings.
  EXPECT_EQ(test::DecodeJpeg(test::ReadBytes(Out("S_a.jpg"))).width, 12);
  EXPECT_TRUE(Exists(Out("S_b.JPG")));
  ASSERT_EQ(launcher.launches.size(), 1u);
  EXPECT_EQ(launcher.launches[0].program, Folder() + "SendTo.exe");
  // Converted pictures are listed by their output path and other files by their own path,
  // comma-joined in argument order.
  EXPECT_EQ(launcher.launches[0].argument,
            Out("S_a.jpg") + "," + Out("S_b.JPG") + "," + Path("in/notes.txt"));
  // Files that are not pictures are passed through, never rewritten.
  EXPECT_EQ(test::ReadText(Path("in/notes.txt")), "notes");
}

// One row of the list table: the arguments a test makes, the list entries they must give, and
// the files in the save folder afterwards.
struct ListCase {
  const char* name;
  std::function<std::vector<std::string>(BatchTest&)> args;
  std::function<std::vector<std::string>(BatchTest&)> entries;
  std::vector<std::string> outputs;
};

void PrintTo(const ListCase& c, std::ostream* out) { *out << c.name; }

class BatchListTest : public BatchTest, public ::testing::WithParamInterface<ListCase> {
 protected:
  void TearDown() override { std::filesystem::current_path(cwd_); }

  // Captured when the fixture is built, because one row changes the working directory.
  const std::filesystem::path cwd_ = std::filesystem::current_path();
};

TEST_P(BatchListTest, TheListHoldsOneEntryPerArgument) {
  const ListCase& c = GetParam();
  WriteSettings(Path("out"), true);
  auto args = c.args(*this);
  EXPECT_TRUE(Run(args));
  // Restored right after the run so the rest of the test does not depend on the row's chdir.
  std::filesystem::current_path(cwd_);
  ASSERT_EQ(launcher.launches.size(), 1u);
  EXPECT_EQ(launcher.launches[0].argument, BuildAttachmentString(c.entries(*this)));
  std::vector<std::string> outputs;
  for (const auto& e : std::filesystem::directory_iterator(Path("out")))
    outputs.push_back(e.path().filename().string());
  std::sort(outputs.begin(), outputs.end());
  EXPECT_EQ(outputs, c.outputs);
}

const ListCase kListCases[] = {
    {"OtherExtensionsPassUnconverted",
     [](BatchTest& t) {
       // Only .jpg and .JPG are converted in these tests; .jpeg, .Jpg, .JPEG, .jpe and .png are
       // listed as their own paths and leave out/ empty.
       for (auto n : {"p.jpeg", "p.Jpg", "p.JPEG", "p.png", "p.jpe"}) t.Picture(n);
       return std::vector<std::string>{t.Path("in/p.jpeg"), t.Path("in/p.Jpg"), t.Path("in/p.JPEG"),
                                       t.Path("in/p.png"), t.Path("in/p.jpe")};
     },
     [](BatchTest& t) {
       return std::vector<std::string>{t.Path("in/p.jpeg"), t.Path("in/p.Jpg"), t.Path("in/p.JPEG"),
                                       t.Path("in/p.png"), t.Path("in/p.jpe")};
     },
     {}},
    {"TheSamePictureTwiceIsConvertedAndListedTwice",
     [](BatchTest& t) {
       auto a = t.Picture("a.jpg");
       return std::vector<std::string>{a, a};
     },
     [](BatchTest& t) {
       // The second conversion writes the same output, so one file is listed twice.
       return std::vector<std::string>{t.Out("S_a.jpg"), t.Out("S_a.jpg")};
     },
     {"S_a.jpg"}},
    {"AnEarlierOutputGetsASecondPrefix",
     [](BatchTest& t) { return std::vector<std::string>{t.Picture("S_a.jpg")}; },
     [](BatchTest& t) { return std::vector<std::string>{t.Out("S_S_a.jpg")}; },
     {"S_S_a.jpg"}},
    {"AMissingDocumentLeavesAnEmptyEntry",
     [](BatchTest& t) {
       return std::vector<std::string>{t.Picture("a.jpg"), t.Path("in/missing.txt"),
                                       t.Picture("b.jpg")};
     },
     [](BatchTest& t) {
       // The missing file keeps its slot as an empty entry and does not stop the batch.
       return std::vector<std::string>{t.Out("S_a.jpg"), "", t.Out("S_b.jpg")};
     },
     {"S_a.jpg", "S_b.jpg"}},
    {"APictureBehindASymbolicLinkKeepsTheLinksName",
     [](BatchTest& t) {
       // The output is named after the link, not the file it points to.
       EXPECT_EQ(::symlink(t.Picture("a.jpg").c_str(), t.Path("in/link.jpg").c_str()), 0);
       return std::vector<std::string>{t.Path("in/link.jpg")};
     },
     [](BatchTest& t) { return std::vector<std::string>{t.Out("S_link.jpg")}; },
     {"S_link.jpg"}},
    {"ARelativeArgumentIsMadeAbsolute",
     [](BatchTest& t) {
       t.Picture("r.jpg");
       EXPECT_EQ(::chdir(t.Path("in").c_str()), 0);
       // Resolved against in/, the working directory at the time of the run.
       return std::vector<std::string>{"r.jpg"};
     },
     [](BatchTest& t) { return std::vector<std::string>{t.Out("S_r.jpg")}; },
     {"S_r.jpg"}},
};

INSTANTIATE_TEST_SUITE_P(Arguments, BatchListTest, ::testing::ValuesIn(kListCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BatchTest, TheSaveFolderIsUsedExactlyAsRead) {
  WriteSettings(Path("out") + "/", true);
  EXPECT_TRUE(Run({Picture("a.jpg")}));
  ASSERT_EQ(launcher.launches.size(), 1u);
  // The slash read from the settings is kept, so the listed path has a doubled separator.
  EXPECT_EQ(launcher.launches[0].argument, Path("out") + "//S_a.jpg");
  EXPECT_TRUE(Exists(Out("S_a.jpg")));
}

TEST_F(BatchTest, WithoutTheFlagNothingIsStarted) {
  WriteSettings(Path("out"), false);
  EXPECT_TRUE(Run({Picture("a.jpg")}));
  EXPECT_TRUE(Exists(Out("S_a.jpg")));
  EXPECT_TRUE(launcher.launches.empty());
}

TEST_F(BatchTest, WithoutASettingsFileThePicturesGoToTheTemporaryFolderAndNoFileIsLeft) {
  const char* saved = std::getenv("TMPDIR");
  const std::string savedValue = saved ? saved : "";
  ::setenv("TMPDIR", Path("out").c_str(), 1);
  const bool ran = Run({Picture("a.jpg", 640, 480)});
  // Restored before any check so TMPDIR never leaks into later tests.
  saved ? ::setenv("TMPDIR", savedValue.c_str(), 1) : ::unsetenv("TMPDIR");
  EXPECT_TRUE(ran);
  auto out = test::DecodeJpeg(test::ReadBytes(Out("S_a.jpg")));
  // Same 30 % as the 40-wide case: 640 gives 192 and 480 gives 144.
  EXPECT_EQ(out.width, 192);
  EXPECT_EQ(out.height, 144);
  EXPECT_TRUE(launcher.launches.empty());
  // The fallback does not create a settings file.
  EXPECT_FALSE(Exists(Path("kobanto.ini")));
}

// Runs the batch and returns the message of the error it ends with.
std::string FailureOf(const std::function<void()>& run) {
  try {
    run();
  } catch (const Exception& e) {
    return e.Message();
  }
  // Keeps a batch that ends without an error distinguishable from any error message.
  return "(no error)";
}

TEST_F(BatchTest, TheFirstErrorEndsTheBatchAndKeepsWhatWasWritten) {
  WriteSettings(Path("out"), true);
  const std::string a = Picture("a.jpg"), c = Picture("c.jpg");
  test::WriteText(Path("in/b.jpg"), "\x89PNG\r\n\x1a\n not a jpeg");
  // The error comes from the second argument, so c is never converted and nothing is handed off.
  EXPECT_EQ(FailureOf([&] { Run({a, Path("in/b.jpg"), c}); }), "JPEG エラー #52");
  EXPECT_TRUE(Exists(Out("S_a.jpg")));
  EXPECT_FALSE(Exists(Out("S_b.jpg")));
  EXPECT_FALSE(Exists(Out("S_c.jpg")));
  EXPECT_TRUE(launcher.launches.empty());
}

TEST_F(BatchTest, AMissingPictureFailsToOpenWithAnEmptyName) {
  WriteSettings(Path("out"), true);
  EXPECT_EQ(FailureOf([&] {
              Run({Picture("a.jpg"), Path("in/missing.jpg")});
            }),
            "ファイル  は開けません");
  EXPECT_TRUE(Exists(Out("S_a.jpg")));
  EXPECT_FALSE(Exists(Out("S_")));
  EXPECT_TRUE(launcher.launches.empty());
}

TEST_F(BatchTest, AnUnwritableSaveFolderIsReportedWithTheOutputPath) {
  struct Case {
    std::string folder, output;
  } cases[] = {
      {"", "/S_a.jpg"},  // the root, which an unprivileged user cannot write
      {Path("missing"), Path("missing") + "/S_a.jpg"},
      {Path("in/a.jpg"), Path("in/a.jpg") + "/S_a.jpg"},  // a file, not a folder
  };
  const std::string a = Picture("a.jpg");
  for (const auto& c : cases) {
    WriteSettings(c.folder, true);
    int status = test::RunUnprivileged([&] {
      std::string message = FailureOf([&] { Run({a}); });
      // The child's exit status carries the comparison back, 0 meaning the expected message.
      return message == "ファイル " + c.output + " を作成できません" ? 0 : 1;
    });
    EXPECT_EQ(status, 0) << c.folder;
  }
}

TEST_F(BatchTest, ASaveFolderThatIsNotCodePage932StopsBeforeTheFirstPicture) {
  test::WriteText(
      Path("kobanto.ini"),
      std::string("[\x8F\x6B\x8F\xAC\x8C\xE3\x89\xE6\x91\x9C]\r\n") +
          "\x95\xDB\x91\xB6\x90\xE6\x83\x74\x83\x48\x83\x8B\x83\x5F=" + "/tmp/\x81\r\n");
  EXPECT_EQ(FailureOf([&] { Run({Picture("a.jpg")}); }),
            "設定ファイルの保存先フォルダを読めません");
  // The batch ends before writing any output.
  EXPECT_TRUE(std::filesystem::is_empty(Path("out")));
}

}  // namespace
}  // namespace kobanto
