// Keeping the archive within bounds: pictures older than the days kept go
// with their records, the oldest go while the archive is larger than the
// megabytes kept, the newest always stays, and nothing else is touched.
#include "app/watch/retention.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "archive/archive_listing.h"
#include "archive/sample_archive.h"
#include "support/scoped_env.h"

namespace orvex::watch {
namespace {

constexpr std::size_t kPictureBytes = 400'000;

std::vector<std::string> Stems(const std::string& dir) {
  std::vector<std::string> problems;
  std::vector<std::string> stems;
  for (const archive::ArchiveEntry& entry : archive::ListArchive(dir, problems))
    stems.push_back(entry.day + "/" + entry.stem);
  EXPECT_TRUE(problems.empty());
  return stems;
}

class RetentionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* start : {"2025-10-20T07:00:00Z", "2025-10-23T07:00:00Z",
                              "2025-10-24T07:00:00Z", "2025-10-25T07:00:00Z"})
      test::PutPicture(dir_.path(), test::SampleRecord(start, "DWD"),
                       std::string(kPictureBytes, 'p'));
    test::WriteFile(dir_ / "notes.txt", "the operator's own");
  }
  test_env::TempDir dir_;
  const archive::UtcSeconds now_ = *archive::ParseIsoUtc("2025-10-25T12:00:00Z");
};

TEST_F(RetentionTest, DaysRemoveTheOlderPicturesWithTheirRecords) {
  const RetentionResult result = ApplyRetention(dir_.path(), {.days = 2}, now_);
  EXPECT_TRUE(result.errors.empty());
  EXPECT_EQ(result.removed,
            (std::vector<std::string>{"2025-10-20/070000Z_DWD.png", "2025-10-23/070000Z_DWD.png"}));
  EXPECT_EQ(Stems(dir_.path()),
            (std::vector<std::string>{"2025-10-25/070000Z_DWD", "2025-10-24/070000Z_DWD"}));
  // The emptied day folders go; the record beside a picture too.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "2025-10-20"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "notes.txt"));
}

TEST_F(RetentionTest, MegabytesRemoveTheOldestFirstButNeverTheNewest) {
  ApplyRetention(dir_.path(), {.megabytes = 1}, now_);
  EXPECT_EQ(Stems(dir_.path()),
            (std::vector<std::string>{"2025-10-25/070000Z_DWD", "2025-10-24/070000Z_DWD"}));
  // A bound smaller than one picture keeps the newest.
  ApplyRetention(dir_.path(), {.days = 0, .megabytes = 0}, now_);
  EXPECT_EQ(Stems(dir_.path()).size(), 2u);
  test::PutPicture(dir_.path(), test::SampleRecord("2025-10-25T09:00:00Z", "DWD"),
                   std::string(3 * kPictureBytes, 'p'));
  ApplyRetention(dir_.path(), {.megabytes = 1}, now_);
  EXPECT_EQ(Stems(dir_.path()), (std::vector<std::string>{"2025-10-25/090000Z_DWD"}));
}

}  // namespace
}  // namespace orvex::watch
