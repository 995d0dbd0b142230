/*
 * Checks how DosFile turns file operations into DOS run-time codes, with real files rather than a
 * mock. Tests that need files make them in a TempDir, then open with Reset or Rewrite, move
 * records and compare the code that comes back. Sizes, positions and counts are in records of the
 * size given at the opening, so the expected numbers depend on that argument. After a Rewrite the
 * named file on disk is also looked at, since the new content reaches it only at Close.
 */
#include "platform/dos/dos_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "support/scoped_env.h"

namespace orvex::dos {
namespace {

using test_env::TempDir;

// The stream is a temporary and closes at the end of the statement, so all the bytes are in the
// file before the test goes on. An existing file is cut to the new length.
void WriteBytes(const std::string& path, std::size_t count) {
  std::ofstream(path, std::ios::binary) << std::string(count, 'x');
}

// Several errors share one code: EACCES, EPERM, EROFS and EISDIR all become 5. The errno is added
// to the message because a failing row could not be told from the codes alone.
TEST(IoCodeFromErrno, MapsTheSystemErrorsToRunTimeCodes) {
  const struct {
    int error_number;
    std::uint16_t code;
  } cases[] = {
      {0, 0},     {ENOENT, 2}, {ENOTDIR, 3}, {EMFILE, 4},   {ENFILE, 4},   {EACCES, 5},  {EPERM, 5},
      {EROFS, 5}, {EISDIR, 5}, {EBADF, 6},   {ENOSPC, 101}, {EDQUOT, 101}, {ENXIO, 152}, {EIO, 162},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IoCodeFromErrno(c.error_number), c.code) << "errno " << c.error_number;
  }
}

TEST(DosFile, MissingFileIsTwoAndMissingDirectoryIsThree) {
  TempDir dir;
  DosFile file(dir / "NONE.CNF");
  EXPECT_EQ(file.Reset(), kIoFileNotFound);
  // The system reports ENOENT for a missing file and for a missing directory alike, and the table
  // above makes that 2. The 3 expected here therefore needs more than the errno.
  file.Assign(dir / "nowhere/NONE.CNF");
  EXPECT_EQ(file.Reset(), kIoPathNotFound);
  EXPECT_EQ(file.Rewrite(), kIoPathNotFound);
  EXPECT_FALSE(file.is_open());
}

TEST(DosFile, AFileStandingInForADirectoryIsThree) {
  TempDir dir;
  // A regular file used as a directory gives ENOTDIR, which has to come out as the same code as a
  // directory that is missing.
  WriteBytes(dir / "plain", 1);
  DosFile file(dir / "plain/ORVEX.CNF");
  EXPECT_EQ(file.Reset(), kIoPathNotFound);
  EXPECT_EQ(file.Rewrite(), kIoPathNotFound);
}

TEST(DosFile, ADirectoryCannotBeOpenedAsAFile) {
  TempDir dir;
  DosFile file(dir.path());
  EXPECT_EQ(file.Reset(), kIoAccessDenied);
  EXPECT_EQ(file.Rewrite(), kIoAccessDenied);
}

TEST(DosFile, AReadOnlyFileOpensForReadingOnlyAndCannotBeRewritten) {
  if (geteuid() == 0) GTEST_SKIP() << "file permissions do not bind the superuser";
  TempDir dir;
  const std::string path = dir / "LOCKED.FIG";
  WriteBytes(path, 4);
  chmod(path.c_str(), 0444);
  DosFile file(path);
  EXPECT_EQ(file.Rewrite(), kIoAccessDenied);
  // A plain Reset has to fall back to reading when writing is not permitted. The refusal then
  // comes at BlockWrite, with a code of its own. Record size 1 makes the count of 4 below mean 4
  // bytes.
  ASSERT_EQ(file.Reset(1), kIoOk);
  char bytes[4];
  EXPECT_EQ(file.BlockRead(bytes, 4), kIoOk);
  EXPECT_EQ(file.BlockWrite(bytes, 1), kIoNotOpenForOutput);
}

TEST(DosFile, ShortReadIsOneHundredUnlessTheCallerCountsRecords) {
  TempDir dir;
  const std::string path = dir / "SHORT";
  WriteBytes(path, 100);
  DosFile file(path);
  // 100 bytes in records of 64 are one whole record and 36 bytes over. Asking for 2 records wants
  // 128 bytes, which is an error only when no count is asked for.
  ASSERT_EQ(file.Reset(64), kIoOk);
  char buffer[128] = {};
  EXPECT_EQ(file.BlockRead(buffer, 2), kIoReadPastEnd);
  EXPECT_EQ(buffer[99], 'x');  // what did come is there

  ASSERT_EQ(file.Seek(0), kIoOk);
  // Starts at a value no read here can give, so the 1 below must have been stored by BlockRead.
  std::uint32_t done = 99;
  EXPECT_EQ(file.BlockRead(buffer, 2, &done), kIoOk);
  EXPECT_EQ(done, 1u);  // one whole record of 64 bytes
  // Fewer than 64 bytes are left, which make no whole record: the count is 0 and the code is still
  // kIoOk. A caller that passes a count must look at it to see the end.
  EXPECT_EQ(file.BlockRead(buffer, 1, &done), kIoOk);
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(file.Close(), kIoOk);
}

TEST(DosFile, OperationsOnAClosedFileAreOneHundredThree) {
  DosFile file("unused");
  char byte = 0;
  // Not zero beforehand, to show that the count is cleared even when the file is not open.
  std::uint32_t done = 7;
  EXPECT_EQ(file.Close(), kIoFileNotOpen);
  EXPECT_EQ(file.BlockRead(&byte, 1, &done), kIoFileNotOpen);
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(file.BlockWrite(&byte, 1), kIoFileNotOpen);
  EXPECT_EQ(file.Seek(0), kIoFileNotOpen);
  // FileSize returns a number and has no room for a code, so a closed file reads as empty.
  EXPECT_EQ(file.FileSize(), 0u);
}

TEST(DosFile, FullDiskIsOneHundredOneOrAShortCount) {
  // On Linux every write to /dev/full fails with ENOSPC. Without a count that is kIoDiskFull; with
  // one the call returns kIoOk and the count of 0 is the only sign of the failure.
  DosFile file("/dev/full");
  if (file.Rewrite(16) != kIoOk) GTEST_SKIP() << "no /dev/full here";
  char record[32] = {};
  EXPECT_EQ(file.BlockWrite(record, 2), kIoDiskFull);
  std::uint32_t done = 9;
  EXPECT_EQ(file.BlockWrite(record, 2, &done), kIoOk);
  EXPECT_EQ(done, 0u);
}

TEST(DosFile, RewriteTruncatesAndRecordsCountInRecordSize) {
  TempDir dir;
  const std::string path = dir / "DATA";
  WriteBytes(path, 1000);
  DosFile file(path);
  ASSERT_EQ(file.Rewrite(10), kIoOk);
  EXPECT_EQ(file.FileSize(), 0u);
  // Thirty letters and the terminating zero. In records of 10 that is three records, and the zero
  // is not written.
  const char records[31] = "aaaaaaaaaabbbbbbbbbbcccccccccc";
  ASSERT_EQ(file.BlockWrite(records, 3), kIoOk);
  EXPECT_EQ(file.FileSize(), 3u);
  EXPECT_EQ(file.FilePos(), 3u);
  // Record 1 begins at byte 10, the first b. The read also shows that a file opened by Rewrite can
  // be read back before it is closed.
  ASSERT_EQ(file.Seek(1), kIoOk);
  char second[10];
  ASSERT_EQ(file.BlockRead(second, 1), kIoOk);
  EXPECT_EQ(std::string(second, 10), "bbbbbbbbbb");
  EXPECT_EQ(file.Close(), kIoOk);
  EXPECT_EQ(std::filesystem::file_size(path), 30u);
}

TEST(DosFile, ARewrittenFileTakesItsNameAtCloseAndADiscardedOneNever) {
  TempDir dir;
  const std::string path = dir / "CHART.FIG";
  WriteBytes(path, 7);
  DosFile file(path);
  ASSERT_EQ(file.Rewrite(1), kIoOk);
  ASSERT_EQ(file.BlockWrite("new", 3), kIoOk);
  EXPECT_EQ(std::filesystem::file_size(path), 7u);  // the old file until the close
  ASSERT_EQ(file.Close(), kIoOk);
  EXPECT_EQ(std::filesystem::file_size(path), 3u);

  // The same object is opened again after its Close. This time Discard drops the 7 bytes written,
  // and the 3 from the first round stay.
  ASSERT_EQ(file.Rewrite(1), kIoOk);
  ASSERT_EQ(file.BlockWrite("partial", 7), kIoOk);
  file.Discard();
  EXPECT_EQ(std::filesystem::file_size(path), 3u);
  {
    // Leaving the scope without a Close must act like Discard: a half-written file may not take
    // the name.
    DosFile left_open(path);
    ASSERT_EQ(left_open.Rewrite(1), kIoOk);
    ASSERT_EQ(left_open.BlockWrite("x", 1), kIoOk);
  }
  EXPECT_EQ(std::filesystem::file_size(path), 3u);
  // Only CHART.FIG may be left. A second entry would be a working file that Discard or the
  // destructor forgot.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(DosFile, RecordSizeZeroCountsBytes) {
  TempDir dir;
  WriteBytes(dir / "BYTES", 5);
  DosFile file(dir / "BYTES");
  // A record size of 0 counts as 1, so the 5 bytes are 5 records.
  ASSERT_EQ(file.Reset(0), kIoOk);
  EXPECT_EQ(file.FileSize(), 5u);
}

TEST(DosFile, NamesAreUsedAsGiven) {
  TempDir dir;
  WriteBytes(dir / "Mixed.fig", 1);
  // Differs from the file on disk only in case. DosFile does not fold names, so this relies on a
  // file system that tells the cases apart.
  DosFile file(dir / "MIXED.FIG");
  EXPECT_EQ(file.Reset(), kIoFileNotFound);
  file.Assign(dir / "Mixed.fig");
  EXPECT_EQ(file.Reset(), kIoOk);
}

TEST(DosFile, EraseDeletesByNameAndSaysWhyItCannot) {
  TempDir dir;
  WriteBytes(dir / "OLD.FIG", 3);
  DosFile file(dir / "OLD.FIG");
  ASSERT_EQ(file.Reset(), kIoOk);
  EXPECT_EQ(file.Erase(), kIoOk);  // an open file is closed first
  EXPECT_FALSE(std::filesystem::exists(dir / "OLD.FIG"));
  // Erase keeps the assigned name, so a second call looks for the same file and finds it gone.
  EXPECT_EQ(file.Erase(), kIoFileNotFound);
  file.Assign(dir / "nowhere/OLD.FIG");
  EXPECT_EQ(file.Erase(), kIoPathNotFound);
  std::filesystem::create_directory(dir / "SUB");
  file.Assign(dir / "SUB");
  // A directory is refused with the access code and stays where it is, even when empty.
  EXPECT_EQ(file.Erase(), kIoAccessDenied);
  EXPECT_TRUE(std::filesystem::exists(dir / "SUB"));
}

}  // namespace
}  // namespace orvex::dos
