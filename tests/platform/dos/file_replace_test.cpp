#include "platform/dos/file_replace.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "platform/dos/dos_file.h"
#include "support/scoped_env.h"

namespace orvex::dos {
namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::span<const std::byte> Bytes(const std::string& text) {
  return std::as_bytes(std::span(text.data(), text.size()));
}

std::size_t FilesIn(const std::string& dir) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir),
                                                std::filesystem::directory_iterator()));
}

TEST(FileReplace, WritesANewFileAndReplacesAnOldOneWhole) {
  test_env::TempDir dir;
  const std::string path = dir / "ORVEX.CNF";
  ASSERT_EQ(ReplaceFile(path, Bytes("first, and longer")), kIoOk);
  EXPECT_EQ(Read(path), "first, and longer");
  ASSERT_EQ(ReplaceFile(path, Bytes("second")), kIoOk);
  EXPECT_EQ(Read(path), "second");
  EXPECT_EQ(FilesIn(dir.path()), 1u);
}

TEST(FileReplace, ADirectoryThatCannotBeWrittenLeavesTheOldFile) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write into any directory";
  test_env::TempDir dir;
  const std::string path = dir / "ORVEX.CNF";
  ASSERT_EQ(ReplaceFile(path, Bytes("old")), kIoOk);
  chmod(dir.path().c_str(), 0500);
  EXPECT_EQ(ReplaceFile(path, Bytes("new")), kIoAccessDenied);
  chmod(dir.path().c_str(), 0700);
  EXPECT_EQ(Read(path), "old");
  EXPECT_EQ(FilesIn(dir.path()), 1u);
}

TEST(FileReplace, AMissingDirectoryIsPathNotFound) {
  test_env::TempDir dir;
  EXPECT_EQ(ReplaceFile(dir / "no/ORVEX.CNF", Bytes("x")), kIoPathNotFound);
}

TEST(FileReplace, ANameTakenByADirectoryIsRefusedAndKept) {
  test_env::TempDir dir;
  std::filesystem::create_directory(dir / "ORVEX.CNF");
  EXPECT_NE(ReplaceFile(dir / "ORVEX.CNF", Bytes("x")), kIoOk);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "ORVEX.CNF"));
  EXPECT_EQ(FilesIn(dir.path()), 1u);
}

TEST(FileReplace, AFullDiskLeavesTheOldFileAndNoPartialOne) {
  test_env::TempDir dir;
  const std::string path = dir / "CHART.FIG";
  ASSERT_EQ(ReplaceFile(path, Bytes("the old picture")), kIoOk);
  rlimit old_limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old_limit;
  small.rlim_cur = 8;  // bytes a file may grow to: the disk is full after them
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::uint16_t result = ReplaceFile(path, Bytes("a new picture, longer than the disk"));
  setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(result, kIoDiskFull);
  EXPECT_EQ(Read(path), "the old picture");
  EXPECT_EQ(FilesIn(dir.path()), 1u);
}

TEST(FileReplace, AnAbandonedReplacementLeavesTheOldFile) {
  test_env::TempDir dir;
  const std::string path = dir / "CHART.GIF";
  ASSERT_EQ(ReplaceFile(path, Bytes("old")), kIoOk);
  {
    FileReplacement file;
    ASSERT_EQ(file.Open(path), kIoOk);
    ASSERT_EQ(file.Write(Bytes("half of the n")), kIoOk);
    EXPECT_EQ(Read(path), "old");
    EXPECT_EQ(FilesIn(dir.path()), 2u);  // the new file beside it
  }
  EXPECT_EQ(Read(path), "old");
  EXPECT_EQ(FilesIn(dir.path()), 1u);
}

TEST(FileReplace, TheNewFileKeepsTheOldPermissions) {
  test_env::TempDir dir;
  const std::string path = dir / "CHART.TIF";
  ASSERT_EQ(ReplaceFile(path, Bytes("old")), kIoOk);
  chmod(path.c_str(), 0640);
  ASSERT_EQ(ReplaceFile(path, Bytes("new")), kIoOk);
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(FileReplace, AFileTheUserMayNotWriteIsRefused) {
  if (geteuid() == 0) GTEST_SKIP() << "file permissions do not bind the superuser";
  test_env::TempDir dir;
  const std::string path = dir / "LOCKED.FIG";
  ASSERT_EQ(ReplaceFile(path, Bytes("old")), kIoOk);
  chmod(path.c_str(), 0444);
  EXPECT_EQ(ReplaceFile(path, Bytes("new")), kIoAccessDenied);
  EXPECT_EQ(Read(path), "old");
}

TEST(FileReplace, ADeviceIsWrittenIntoAndStaysADevice) {
  struct stat before {};
  if (stat("/dev/null", &before) != 0) GTEST_SKIP() << "no /dev/null here";
  EXPECT_EQ(ReplaceFile("/dev/null", Bytes("into the device")), kIoOk);
  struct stat after {};
  ASSERT_EQ(stat("/dev/null", &after), 0);
  EXPECT_TRUE(S_ISCHR(after.st_mode));
  EXPECT_EQ(after.st_rdev, before.st_rdev);
  // A device that is full says so.
  if (access("/dev/full", W_OK) == 0) {
    EXPECT_EQ(ReplaceFile("/dev/full", Bytes("x")), kIoDiskFull);
  }
}

TEST(FileReplace, AFifoIsWrittenIntoAndOneThatNobodyReadsIsRefusedAtOnce) {
  test_env::TempDir dir;
  const std::string fifo = dir / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(ReplaceFile(fifo, Bytes("x")), kIoDriveNotReady);

  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_EQ(ReplaceFile(fifo, Bytes("through the pipe")), kIoOk);
  char got[32] = {};
  EXPECT_EQ(read(reader, got, sizeof got), 16);
  EXPECT_EQ(std::string(got), "through the pipe");
  close(reader);
  struct stat info {};
  ASSERT_EQ(lstat(fifo.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_EQ(FilesIn(dir.path()), 1u);
}

TEST(FileReplace, ALinkIsFollowedAndStaysALink) {
  test_env::TempDir dir;
  std::filesystem::create_directory(dir / "archive");
  const std::string file = dir / "archive/CHART.GIF";
  ASSERT_EQ(ReplaceFile(file, Bytes("old")), kIoOk);
  const std::string link = dir / "latest.gif";
  std::filesystem::create_symlink("archive/CHART.GIF", link);

  ASSERT_EQ(ReplaceFile(link, Bytes("new")), kIoOk);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(Read(file), "new");
  EXPECT_EQ(FilesIn(dir / "archive"), 1u);

  // A link that leads to no file yet makes that file.
  std::filesystem::create_symlink("archive/NEXT.GIF", dir / "next.gif");
  ASSERT_EQ(ReplaceFile(dir / "next.gif", Bytes("made")), kIoOk);
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "next.gif"));
  EXPECT_EQ(Read(dir / "archive/NEXT.GIF"), "made");
}

TEST(FileReplace, ALinkThatLeadsToItselfIsPathNotFound) {
  test_env::TempDir dir;
  std::filesystem::create_symlink("loop", dir / "loop");
  EXPECT_EQ(ReplaceFile(dir / "loop", Bytes("x")), kIoPathNotFound);
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "loop"));
}

TEST(FileReplace, ALinkToADeviceWritesIntoTheDevice) {
  test_env::TempDir dir;
  std::filesystem::create_symlink("/dev/null", dir / "printer");
  EXPECT_EQ(ReplaceFile(dir / "printer", Bytes("x")), kIoOk);
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "printer"));
  FileReplacement file;
  ASSERT_EQ(file.Open(dir / "printer"), kIoOk);
  EXPECT_TRUE(file.writes_into());
  EXPECT_EQ(file.target(), "/dev/null");
}

}  // namespace
}  // namespace orvex::dos
