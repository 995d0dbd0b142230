#include "web/archive_index.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "archive/sample_archive.h"
#include "support/scoped_env.h"

namespace orvex::web {
namespace {

namespace fs = std::filesystem;

// Sets a folder's time an hour back, as an archive's days are when they
// are looked at later.
void Settle(const std::string& folder) {
  const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, folder.c_str(), times, 0), 0);
}

TEST(ArchiveIndexTest, KeepsItsSnapshotWhileNothingChanges) {
  test_env::TempDir dir;
  test::PutPicture(dir.path(), test::SampleRecord("2025-10-25T07:48:04Z", "DWD"));
  test::PutPicture(dir.path(), test::SampleRecord("2025-10-26T07:48:04Z", "NMF"));
  Settle(dir / "2025-10-25");
  Settle(dir / "2025-10-26");
  ArchiveIndex index(dir.path());
  const auto first = index.Current();
  EXPECT_EQ(first->entries.size(), 2u);
  EXPECT_EQ(first->days, (std::vector<std::string>{"2025-10-26", "2025-10-25"}));
  EXPECT_EQ(first->labels, (std::vector<std::string>{"DWD", "NMF"}));
  EXPECT_EQ(index.Current(), first);
}

TEST(ArchiveIndexTest, ReadsAgainOnlyTheDaysThatChanged) {
  test_env::TempDir dir;
  test::PutPicture(dir.path(), test::SampleRecord("2025-10-25T07:48:04Z", "DWD"));
  test::PutPicture(dir.path(), test::SampleRecord("2025-10-26T07:48:04Z", "DWD"));
  Settle(dir / "2025-10-25");
  Settle(dir / "2025-10-26");
  ArchiveIndex index(dir.path());
  EXPECT_EQ(index.Current()->entries.size(), 2u);
  // A record changed behind a settled folder's back (its time as it was)
  // is not seen ...
  struct stat settled {};
  ASSERT_EQ(::stat((dir / "2025-10-25").c_str(), &settled), 0);
  test::WriteFile(dir / "2025-10-25/074804Z_DWD.json", "{damaged");
  const timespec times[2] = {{0, UTIME_OMIT}, settled.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, (dir / "2025-10-25").c_str(), times, 0), 0);
  EXPECT_EQ(index.Current()->entries.size(), 2u);
  // ... a picture added to a folder is, with the folder's new time.
  test::PutPicture(dir.path(), test::SampleRecord("2025-10-26T09:00:00Z", "DWD"));
  const auto snapshot = index.Current();
  ASSERT_EQ(snapshot->entries.size(), 3u);
  EXPECT_EQ(snapshot->entries[0].stem, "090000Z_DWD");
  EXPECT_TRUE(snapshot->problems.empty());
  fs::remove_all(dir / "2025-10-26");
  EXPECT_EQ(index.Current()->entries.size(), 1u);
}

TEST(ArchiveIndexTest, AFolderChangedJustNowIsReadAgainUntilItSettles) {
  test_env::TempDir dir;
  test::PutPicture(dir.path(), test::SampleRecord("2025-10-25T07:48:04Z", "DWD"));
  ArchiveIndex index(dir.path());
  EXPECT_EQ(index.Current()->entries.size(), 1u);
  // A second picture whose rename left the folder's time as it was (the
  // same tick of the file system's clock).
  struct stat before {};
  ASSERT_EQ(::stat((dir / "2025-10-25").c_str(), &before), 0);
  test::PutPicture(dir.path(), test::SampleRecord("2025-10-25T08:00:00Z", "DWD"));
  const timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, (dir / "2025-10-25").c_str(), times, 0), 0);
  EXPECT_EQ(index.Current()->entries.size(), 2u);
}

}  // namespace
}  // namespace orvex::web
