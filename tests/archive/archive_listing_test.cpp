/*
 * Builds small archives in temporary folders and checks what listing them and removing from them
 * gives. Pictures and their records are put there by the sample helpers, while broken or foreign
 * files are written by hand beside them. ListArchive then reads the folder back into entries and a
 * list of problems, and the checks compare paths, record fields and messages. Removal works on an
 * entry taken from such a listing, so the archive is listed again after it to see what is left.
 */
#include "archive/archive_listing.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "archive/sample_archive.h"
#include "support/scoped_env.h"

namespace orvex::archive {
namespace {

namespace fs = std::filesystem;

// Keeps the order of the listing, so that comparing the paths checks the sorting too.
std::vector<std::string> Paths(const std::vector<ArchiveEntry>& entries) {
  std::vector<std::string> paths;
  for (const ArchiveEntry& entry : entries)
    paths.push_back(PicturePath(entry));
  return paths;
}

TEST(ArchiveListingTest, ListsEveryPictureNewestFirst) {
  test_env::TempDir dir;
  test::PutPicture(dir.path(), test::SampleRecord("2025-10-25T07:48:04Z", "DWD"));
  test::PutPicture(dir.path(), test::SampleRecord("2025-10-26T00:10:00Z", "NMF"), "gif", ".gif");
  // An empty label leaves no label part in the stem: 235959Z.fig.
  test::PutPicture(dir.path(), test::SampleRecord("2025-10-25T23:59:59Z", ""), "fig", ".fig");
  // The same start and label a second time must not overwrite the first picture; it gets the stem
  // 074804Z_DWD_2.
  test::PutPicture(dir.path(), test::SampleRecord("2025-10-25T07:48:04Z", "DWD"));
  std::vector<std::string> problems;
  const std::vector<ArchiveEntry> entries = ListArchive(dir.path(), problems);
  // Of the two that share a start, the one with the suffix _2 is listed first.
  EXPECT_EQ(Paths(entries), (std::vector<std::string>{
                                "2025-10-26/001000Z_NMF.gif", "2025-10-25/235959Z.fig",
                                "2025-10-25/074804Z_DWD_2.png", "2025-10-25/074804Z_DWD.png"}));
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(entries[0].record.label, "NMF");
  // An entry's size counts its record too: 3 bytes of "gif" and the length of the JSON file.
  EXPECT_EQ(entries[0].bytes, 3 + fs::file_size(dir / "2025-10-26/001000Z_NMF.json"));
  EXPECT_EQ(RecordPath(entries[0]), "2025-10-26/001000Z_NMF.json");
  // A day is named once, though 2025-10-25 holds three pictures.
  EXPECT_EQ(ListDays(dir.path()), (std::vector<std::string>{"2025-10-26", "2025-10-25"}));
}

TEST(ArchiveListingTest, LeavesOutWhatIsNoPartOfTheArchiveAndSaysWhy) {
  test_env::TempDir dir;
  test::PutPicture(dir.path(), test::SampleRecord("2025-10-25T07:48:04Z", "DWD"));
  const std::string day = dir / "2025-10-25";
  test::WriteFile(day + "/080000Z.json", "{not json");
  test::WriteFile(day + "/090000Z.json",
                  R"({"start": "2025-10-25T09:00:00Z", "picture": "090000Z.png"})");
  test::WriteFile(day + "/100000Z.json",
                  R"({"start": "2025-10-25T10:00:00Z", "picture": "074804Z_DWD.png"})");
  // Its picture is missing too, yet no problem is expected: the file's name is no stem of a time,
  // so it is passed over in silence.
  test::WriteFile(day + "/notes.json",
                  R"({"start": "2025-10-25T11:00:00Z", "picture": "110000Z.png"})");
  // A leftover temporary file of a record, hidden by its leading dot, is likewise not reported.
  test::WriteFile(day + "/.110000Z.json.Ab12Cd", "{}");
  fs::create_directories(dir / "photos");
  // It has a day's name but is no folder, and must neither be listed nor reported.
  test::WriteFile(dir / "2025-10-27", "a file, not a day folder");
  std::vector<std::string> problems;
  const std::vector<ArchiveEntry> entries = ListArchive(dir.path(), problems);
  EXPECT_EQ(Paths(entries), (std::vector<std::string>{"2025-10-25/074804Z_DWD.png"}));
  // Sorted so that the test does not depend on the order in which the folder is read.
  std::sort(problems.begin(), problems.end());
  EXPECT_EQ(problems, (std::vector<std::string>{
                          day + "/080000Z.json: not a JSON object",
                          day + "/090000Z.json: its picture \"090000Z.png\" is not there",
                          day + "/100000Z.json: names the picture of another stem, "
                                "\"074804Z_DWD.png\"",
                      }));
}

TEST(ArchiveListingTest, AFullPictureCountsOnlyWhenItIsThere) {
  test_env::TempDir dir;
  PictureRecord with_full = test::SampleRecord("2025-10-25T07:48:04Z", "DWD");
  with_full.full = "074804Z_DWD.full.png";
  test::PutPicture(dir.path(), with_full);
  PictureRecord without = test::SampleRecord("2025-10-25T08:00:00Z", "DWD");
  // This file is never written; the listing must blank the field and still keep the picture.
  without.full = "080000Z_DWD.full.png";
  test::PutPicture(dir.path(), without);
  test::WriteFile(dir / "2025-10-25/074804Z_DWD.full.png", "full picture");
  std::vector<std::string> problems;
  const std::vector<ArchiveEntry> entries = ListArchive(dir.path(), problems);
  ASSERT_EQ(entries.size(), 2u);
  // Newest first, so entry 0 is the picture of 08:00:00 and entry 1 that of 07:48:04.
  EXPECT_EQ(entries[0].record.full, "");
  EXPECT_EQ(entries[1].record.full, "074804Z_DWD.full.png");
}

TEST(ArchiveListingTest, RemovesAnEntryWithAllItsFiles) {
  test_env::TempDir dir;
  PictureRecord record = test::SampleRecord("2025-10-25T07:48:04Z", "DWD");
  record.full = "074804Z_DWD.full.png";
  test::PutPicture(dir.path(), record);
  test::WriteFile(dir / "2025-10-25/074804Z_DWD.full.png", "full picture");
  test::PutPicture(dir.path(), test::SampleRecord("2025-10-25T08:00:00Z", "DWD"));
  std::vector<std::string> problems;
  std::vector<ArchiveEntry> entries = ListArchive(dir.path(), problems);
  std::string error;
  // The last entry is the oldest, 07:48:04, the one with a full picture.
  ASSERT_TRUE(RemoveEntry(dir.path(), entries.back(), error)) << error;
  EXPECT_EQ(Paths(ListArchive(dir.path(), problems)),
            (std::vector<std::string>{"2025-10-25/080000Z_DWD.png"}));
  EXPECT_FALSE(fs::exists(dir / "2025-10-25/074804Z_DWD.full.png"));
  EXPECT_FALSE(fs::exists(dir / "2025-10-25/074804Z_DWD.json"));
  // The last picture of a day takes its folder along.
  entries = ListArchive(dir.path(), problems);
  // Only the picture of 08:00:00 is left, so its removal empties the day.
  ASSERT_TRUE(RemoveEntry(dir.path(), entries.front(), error)) << error;
  EXPECT_FALSE(fs::exists(dir / "2025-10-25"));
  EXPECT_TRUE(ListArchive(dir.path(), problems).empty());
}

}  // namespace
}  // namespace orvex::archive
