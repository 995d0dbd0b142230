// Names that never take another file's place: the numbered names, and the
// rename that refuses a name already taken.
#include "platform/dos/new_name.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/dos/dos_file.h"
#include "support/scoped_env.h"

namespace orvex::dos {
namespace {

// Gives the whole file as text, and an empty string when it cannot be opened.
std::string Content(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(NumberedName, TheStemThenUnderscoreAndTheNumberBeforeTheExtension) {
  // Number 1 is the plain name, so the first numbered one is _2. The stem may carry a directory,
  // which is passed through unchanged.
  EXPECT_EQ(NumberedName("21121405", 1, ".FIG"), "21121405.FIG");
  EXPECT_EQ(NumberedName("21121405", 2, ".FIG"), "21121405_2.FIG");
  EXPECT_EQ(NumberedName("/srv/fax/21121405", 10, ".GIF"), "/srv/fax/21121405_10.GIF");
}

TEST(RenameNoReplace, GivesTheNameOnlyWhenNothingHasIt) {
  test_env::TempDir dir;
  std::ofstream(dir / "new") << "new";
  std::ofstream(dir / "taken") << "old";
  // A refused rename must leave both files as they were: the new content is still under its old
  // name and can be tried under another.
  EXPECT_EQ(RenameNoReplace(dir / "new", dir / "taken"), kIoFileExists);
  EXPECT_EQ(Content(dir / "taken"), "old");
  EXPECT_EQ(Content(dir / "new"), "new");
  EXPECT_EQ(RenameNoReplace(dir / "new", dir / "free"), kIoOk);
  EXPECT_EQ(Content(dir / "free"), "new");
  EXPECT_FALSE(std::filesystem::exists(dir / "new"));
  // The source is missing here, not the target's directory, and the code says so.
  EXPECT_EQ(RenameNoReplace(dir / "gone", dir / "other"), kIoFileNotFound);
}

TEST(RewriteNew, MakesAFileOnlyWhenItsNameIsFree) {
  test_env::TempDir dir;
  std::ofstream(dir / "taken") << "old";
  DosFile taken(dir / "taken");
  // The name is refused at the opening already. The object stays closed, so there is nothing to
  // write to or to give up.
  EXPECT_EQ(taken.RewriteNew(1), kIoFileExists);
  EXPECT_FALSE(taken.is_open());
  EXPECT_EQ(Content(dir / "taken"), "old");
  DosFile fresh(dir / "fresh");
  ASSERT_EQ(fresh.RewriteNew(1), kIoOk);
  EXPECT_EQ(fresh.BlockWrite("abc", 3), kIoOk);
  // The content is read only after the Close, when all of it has reached the file.
  EXPECT_EQ(fresh.Close(), kIoOk);
  EXPECT_EQ(Content(dir / "fresh"), "abc");
}

}  // namespace
}  // namespace orvex::dos
