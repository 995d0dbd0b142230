// Delete file and Change dir on a temporary directory: a file is deleted
// without a question or a word; a name that cannot be opened is passed over
// silently; a deletion the system refuses is said; Cancel deletes nothing;
// Change dir moves the process's current directory.
#include "app/dialogs/file_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/tv/file_paths.h"
#include "platform/tv/headless_terminal.h"
#include "platform/tv/keys.h"
#include "platform/tv/screen_png.h"
#include "platform/tv/tv_fixture.h"
#include "support/scoped_env.h"

namespace orvex {
namespace {

using tv::test::ScreenText;
using tv::test::TestApp;

class FileCommandsTest : public testing::Test {
 protected:
  FileCommandsTest() {
    std::ofstream(dir_ / "old.FIG") << "x";
    std::ofstream(dir_ / "keep.GIF") << "x";
    std::filesystem::create_directory(dir_ / "sub");
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(dir_ / name); }
  // No message box came up while the command ran.
  void ExpectNoMessage() {
    term.Then([&] {
      EXPECT_EQ(term.Find("Error").x, -1) << ScreenText(term);
      EXPECT_EQ(term.Find("Delete file").x, -1);
    });
  }

  test_env::TempDir dir_;
  test_env::ScopedCurrentDir in_dir_{dir_.path()};
  tv::HeadlessTerminal term;
  tv::ScopedTerminal use{term};
};

TEST_F(FileCommandsTest, DeleteFileDeletesTheNamedFileWithoutAWord) {
  TestApp app;
  term.Then([&] {
    EXPECT_NE(term.Find(" Delete file ").x, -1) << ScreenText(term);
    EXPECT_NE(term.Find("OK").x, -1);
    tv::test::WriteScreenPng(term, "delete_file_dialog");
  });
  term.Type("old.FIG");
  term.Key(tv::kbEnter);
  ExpectNoMessage();
  DeleteFileCommand(app);
  EXPECT_FALSE(Exists("old.FIG"));
  EXPECT_TRUE(Exists("keep.GIF"));
  EXPECT_FALSE(term.ran_out());
}

TEST_F(FileCommandsTest, DeleteFilePassesOverANameThatCannotBeOpened) {
  TestApp app;
  term.Type("missing.FIG");
  term.Key(tv::kbEnter);
  ExpectNoMessage();
  DeleteFileCommand(app);
  EXPECT_TRUE(Exists("old.FIG"));
  EXPECT_FALSE(term.ran_out());
}

TEST_F(FileCommandsTest, DeleteFileCancelledDeletesNothing) {
  TestApp app;
  term.Type("old.FIG");
  term.Key(tv::kbEsc);
  ExpectNoMessage();
  DeleteFileCommand(app);
  EXPECT_TRUE(Exists("old.FIG"));
}

TEST_F(FileCommandsTest, DeleteFileSaysSoWhenTheSystemRefusesTheDeletion) {
  // A file anyone may read and no one may delete, also as root.
  const std::string refused = "/proc/version";
  ASSERT_TRUE(std::filesystem::exists(refused));
  TestApp app;
  term.Type(refused);
  term.Key(tv::kbEnter);
  term.Then([&] {
    EXPECT_NE(term.Find("The file could not be deleted.").x, -1) << ScreenText(term);
    tv::test::WriteScreenPng(term, "delete_file_refused");
  });
  term.Key(tv::kbEnter);
  term.Then([&] { EXPECT_EQ(term.Find("The file could not be deleted.").x, -1); });
  DeleteFileCommand(app);
  EXPECT_TRUE(std::filesystem::exists(refused));
  EXPECT_FALSE(term.ran_out());
}

TEST_F(FileCommandsTest, ChangeDirMovesTheCurrentDirectory) {
  TestApp app;
  term.Type(dir_ / "sub");
  term.Key(tv::kbEnter);
  ChangeDirCommand(app);
  EXPECT_EQ(tv::GetCurDir(), dir_.path() + "/sub/");
}

}  // namespace
}  // namespace orvex
