// Names that never take another file's place: the numbered names, the
// rename that refuses a name already taken, and a file whose content takes
// its name only when nothing has it.
#include "platform/dos/numbered_name.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/dos/dos_file.h"
#include "support/scoped_env.h"

namespace orvex::dos {
namespace {

std::string Content(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(NumberedName, TheStemThenUnderscoreAndTheNumberBeforeTheExtension) {
  EXPECT_EQ(NumberedName("21121405", 1, ".FIG"), "21121405.FIG");
  EXPECT_EQ(NumberedName("21121405", 2, ".FIG"), "21121405_2.FIG");
  EXPECT_EQ(NumberedName("/srv/fax/21121405", 10, ".GIF"), "/srv/fax/21121405_10.GIF");
}

TEST(RenameNoReplace, GivesTheNameOnlyWhenNothingHasIt) {
  test_env::TempDir dir;
  std::ofstream(dir / "new") << "new";
  std::ofstream(dir / "taken") << "old";
  EXPECT_EQ(RenameNoReplace(dir / "new", dir / "taken"), kIoFileExists);
  EXPECT_EQ(Content(dir / "taken"), "old");
  EXPECT_EQ(Content(dir / "new"), "new");
  EXPECT_EQ(RenameNoReplace(dir / "new", dir / "free"), kIoOk);
  EXPECT_EQ(Content(dir / "free"), "new");
  EXPECT_FALSE(std::filesystem::exists(dir / "new"));
  EXPECT_EQ(RenameNoReplace(dir / "gone", dir / "other"), kIoFileNotFound);
}

TEST(RewriteNew, TheContentTakesOnlyANameThatNothingHas) {
  test_env::TempDir dir;
  std::ofstream(dir / "taken") << "old";
  std::filesystem::create_symlink("/dev/null", dir / "device");
  // A name taken by a file or a link: the content waits for another.
  for (const char* name : {"taken", "device"}) {
    DosFile file(dir / name);
    ASSERT_EQ(file.RewriteNew(1), kIoOk) << name;
    EXPECT_EQ(file.BlockWrite("abc", 3), kIoOk);
    EXPECT_EQ(file.Close(), kIoFileExists) << name;
    EXPECT_EQ(file.CloseAs(dir / (std::string(name) + "_2")), kIoOk) << name;
    EXPECT_EQ(Content(dir / (std::string(name) + "_2")), "abc") << name;
  }
  EXPECT_EQ(Content(dir / "taken"), "old");
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "device"));
  // A name free at the close; and one given up leaves nothing behind.
  DosFile fresh(dir / "fresh");
  ASSERT_EQ(fresh.RewriteNew(1), kIoOk);
  EXPECT_EQ(fresh.BlockWrite("xyz", 3), kIoOk);
  EXPECT_EQ(fresh.Close(), kIoOk);
  EXPECT_EQ(Content(dir / "fresh"), "xyz");
  {
    DosFile given_up(dir / "taken");
    ASSERT_EQ(given_up.RewriteNew(1), kIoOk);
    EXPECT_EQ(given_up.Close(), kIoFileExists);
  }
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 5u);  // taken, taken_2, device, device_2, fresh
}

}  // namespace
}  // namespace orvex::dos
