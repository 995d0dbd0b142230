/*
 * Runs the archive's writing functions against real files in a temporary folder. PutPicture
 * follows the order a station needs: PlacePicture settles the day and the names, WriteWholeFile
 * stores the picture under them, and WriteRecord comes last. Two of the tests compare whole folder
 * listings, so a stray file fails them as surely as a missing one.
 */
#include "archive/archive_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "archive/sample_archive.h"
#include "support/scoped_env.h"

namespace orvex::archive {
namespace {

namespace fs = std::filesystem;

// Lists one level only, folders included and dot files too, so a hidden temporary file would show.
std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  // directory_iterator gives no fixed order; sorted names can be compared with a literal list.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ArchiveWriterTest, PlacesAPictureInItsDayWithItsRecordAndTheLatest) {
  test_env::TempDir dir;
  const PictureRecord record = test::SampleRecord("2025-10-25T07:48:04Z", "DWD");
  const Placement placement = test::PutPicture(dir.path(), record);
  EXPECT_EQ(placement.day, "2025-10-25");
  EXPECT_EQ(placement.picture, "074804Z_DWD.png");
  EXPECT_EQ(placement.record, "074804Z_DWD.json");
  // A name for the full picture is handed out although none is written here; the day's listing
  // below holds just two files.
  EXPECT_EQ(placement.full, "074804Z_DWD.full.png");
  EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{"2025-10-25", "latest.json"}));
  EXPECT_EQ(NamesIn(dir / "2025-10-25"),
            (std::vector<std::string>{"074804Z_DWD.json", "074804Z_DWD.png"}));
  const auto written = nlohmann::json::parse(test::ReadFile(dir / "2025-10-25/074804Z_DWD.json"));
  EXPECT_EQ(written["picture"], "074804Z_DWD.png");
  const auto latest = nlohmann::json::parse(test::ReadFile(dir / "latest.json"));
  // Paths in latest.json start at the archive's root, so they carry the day folder, while the
  // record names its picture bare.
  EXPECT_EQ(latest["path"], "2025-10-25/074804Z_DWD.png");
  EXPECT_EQ(latest["record"], "2025-10-25/074804Z_DWD.json");
  EXPECT_EQ(latest["start"], "2025-10-25T07:48:04Z");
  struct stat info {};
  ASSERT_EQ(::stat((dir / "2025-10-25/074804Z_DWD.json").c_str(), &info), 0);
  // The mask drops the file type bits and leaves the permissions: the owner writes, everyone else
  // only reads.
  EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST(ArchiveWriterTest, ASecondPictureInTheSameSecondTakesASuffix) {
  test_env::TempDir dir;
  const PictureRecord record = test::SampleRecord("2025-10-25T07:48:04Z", "DWD");
  test::PutPicture(dir.path(), record);
  // A picture of another format, its extension in upper case, still holds the name.
  fs::create_directories(dir / "2025-10-26");
  test::WriteFile(dir / "2025-10-26/074804Z_DWD.FIG", "fig");
  Placement second;
  Placement third;
  Placement other_day;
  std::string error;
  // The stem is what must be free, not the whole file name: 074804Z_DWD.png makes a .gif move on
  // to _2.
  ASSERT_TRUE(PlacePicture(dir.path(), record.start, "DWD", ".gif", second, error)) << error;
  // Only a record goes under the second stem, no picture, and the next call must still pass over
  // it to _3.
  test::WriteFile(ArchivePath(dir.path(), second.day, second.record), "{}");
  ASSERT_TRUE(PlacePicture(dir.path(), record.start, "DWD", ".gif", third, error)) << error;
  ASSERT_TRUE(PlacePicture(dir.path(), record.start + std::chrono::days(1), "DWD", ".png",
                           other_day, error))
      << error;
  EXPECT_EQ(second.stem, "074804Z_DWD_2");
  EXPECT_EQ(third.stem, "074804Z_DWD_3");
  EXPECT_EQ(other_day.stem, "074804Z_DWD_2");
}

TEST(ArchiveWriterTest, AnArchiveThatIsNoFolderIsAnError) {
  test_env::TempDir dir;
  test::WriteFile(dir / "archive", "a file");
  Placement placement;
  std::string error;
  EXPECT_FALSE(PlacePicture(dir / "archive", *ParseIsoUtc("2025-10-25T07:48:04Z"), "", ".png",
                            placement, error));
  // The day folder's path with its closing slash, then the system's text for ENOTDIR.
  EXPECT_EQ(error, dir / "archive/2025-10-25/: Not a directory");
}

TEST(ArchiveWriterTest, AWriteThatFailsLeavesTheOldFileAndNoTemporaryOne) {
  test_env::TempDir dir;
  test::WriteFile(dir / "latest.json", "old");
  fs::create_directory(dir / "blocked.json");  // a folder where the file should go
  std::string error;
  EXPECT_FALSE(WriteWholeFile(dir / "blocked.json", "new", error));
  EXPECT_NE(error.find("blocked.json"), std::string::npos);
  EXPECT_TRUE(WriteWholeFile(dir / "latest.json", "new", error)) << error;
  EXPECT_EQ(test::ReadFile(dir / "latest.json"), "new");
  // Taken after the failed and the successful write, so a temporary file left by either would
  // appear as a third name.
  EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{"blocked.json", "latest.json"}));
}

}  // namespace
}  // namespace orvex::archive
