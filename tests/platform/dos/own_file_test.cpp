/*
 * Checks OwnFile, a working file that belongs to one running program and is removed when its
 * object goes away. Create tries the wanted name first and picks another when a link or a copy in
 * use stands there, so callers must ask path() for the real name. CreateUnique picks a name itself
 * and keeps only the suffix. The tests write through fd() directly and look at the directory from
 * outside.
 */
#include "platform/dos/own_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/dos/dos_file.h"
#include "support/scoped_env.h"

namespace orvex::dos {
namespace {

using test_env::TempDir;

// Create and CreateUnique get the directory with its closing slash, which path() of a TempDir does
// not have.
std::string Dir(const TempDir& dir) {
  return dir.path() + "/";
}

TEST(OwnFile, IsMadeUnderItsNameForTheUserAloneAndRemovedWhenDone) {
  TempDir dir;
  {
    OwnFile file;
    ASSERT_EQ(file.Create(Dir(dir), "ORVEX.$$$"), kIoOk);
    EXPECT_EQ(file.path(), dir / "ORVEX.$$$");
    // Read and write for the owner and nothing for anyone else; a bit for group or others would
    // fail the comparison.
    EXPECT_EQ(std::filesystem::status(file.path()).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(write(file.fd(), "page", 4), 4);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "ORVEX.$$$"));
}

TEST(OwnFile, ALinkInItsPlaceIsNeverFollowed) {
  TempDir dir;
  // The file the link leads to. Opening the wanted name in the ordinary way would write the page
  // into it.
  std::ofstream(dir / "victim") << "keep";
  std::filesystem::create_symlink(dir / "victim", dir / "ORVEX.$$$");
  OwnFile file;
  ASSERT_EQ(file.Create(Dir(dir), "ORVEX.$$$"), kIoOk);
  EXPECT_NE(file.path(), dir / "ORVEX.$$$");  // a name of its own beside the link
  EXPECT_EQ(write(file.fd(), "page", 4), 4);
  // Removed by hand so that the link and its target can be checked after the removal as well.
  file.Remove();
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "ORVEX.$$$"));
  std::ifstream victim(dir / "victim");
  std::string text;
  victim >> text;
  EXPECT_EQ(text, "keep");
}

TEST(OwnFile, ALeftoverIsTakenOverAndACopyInUseIsLeftAlone) {
  TempDir dir;
  // Left by no running program, so the name may be used again. The old 24 bytes must go: the size
  // of 6 at the end counts only what was written here.
  std::ofstream(dir / "ORVEX.$$$") << "a crashed station's copy";
  OwnFile first;
  ASSERT_EQ(first.Create(Dir(dir), "ORVEX.$$$"), kIoOk);
  EXPECT_EQ(first.path(), dir / "ORVEX.$$$");
  EXPECT_EQ(write(first.fd(), "in use", 6), 6);

  OwnFile second;  // another station, while the first holds its copy
  ASSERT_EQ(second.Create(Dir(dir), "ORVEX.$$$"), kIoOk);
  // The first copy is still held, so the second gets another name and does not cut the first one
  // short.
  EXPECT_NE(second.path(), first.path());
  EXPECT_EQ(std::filesystem::file_size(first.path()), 6u);
}

TEST(OwnFile, AMissingDirectoryIsPathNotFound) {
  TempDir dir;
  OwnFile file;
  EXPECT_EQ(file.Create(dir / "none/", "ORVEX.$$$"), kIoPathNotFound);
  // Both ways of making a file must report the missing directory and leave the object closed.
  EXPECT_EQ(file.CreateUnique(dir / "none/", ".GIF"), kIoPathNotFound);
  EXPECT_FALSE(file.is_open());
}

TEST(OwnFile, AUniqueNameEndsInItsSuffix) {
  TempDir dir;
  OwnFile file;
  ASSERT_EQ(file.CreateUnique(Dir(dir), ".GIF"), kIoOk);
  EXPECT_TRUE(file.path().ends_with(".GIF"));
  EXPECT_EQ(std::filesystem::path(file.path()).parent_path(), dir.path());
}

}  // namespace
}  // namespace orvex::dos
