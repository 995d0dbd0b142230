/*
 * Checks that replacing a file gives either the whole new content or the untouched old one.
 * ReplaceFile does it in one call, while a FileReplacement is opened and written step by step and
 * gives up if it is destroyed unfinished. New content is built in a second file in the target's
 * directory, so the tests count directory entries to find leftovers. Devices, FIFOs and the
 * program's own descriptors are written into instead, and links are followed to what they name.
 */
#include "platform/dos/file_replace.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "platform/dos/dos_file.h"
#include "support/scoped_env.h"

namespace orvex::dos {
namespace {

// A file that cannot be opened reads as an empty string, so comparing with a text that is not
// empty also proves that the file exists.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Only a view of the text. A temporary string passed here lives until the end of the full
// expression, which covers a ReplaceFile call but not a span kept in a variable.
std::span<const std::byte> Bytes(const std::string& text) {
  return std::as_bytes(std::span(text.data(), text.size()));
}

// Counts the entries of this one directory, links and subdirectories included, without going down
// into them.
std::size_t FilesIn(const std::string& dir) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir),
                                                std::filesystem::directory_iterator()));
}

TEST(FileReplace, WritesANewFileAndReplacesAnOldOneWhole) {
  test_env::TempDir dir;
  const std::string path = dir / "ORVEX.CNF";
  ASSERT_EQ(ReplaceFile(path, Bytes("first, and longer")), kIoOk);
  EXPECT_EQ(Read(path), "first, and longer");
  // Shorter than the first content on purpose: writing over the old bytes in place would leave its
  // tail behind.
  ASSERT_EQ(ReplaceFile(path, Bytes("second")), kIoOk);
  EXPECT_EQ(Read(path), "second");
  EXPECT_EQ(FilesIn(dir.path()), 1u);
}

TEST(FileReplace, ADirectoryThatCannotBeWrittenLeavesTheOldFile) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write into any directory";
  test_env::TempDir dir;
  const std::string path = dir / "ORVEX.CNF";
  ASSERT_EQ(ReplaceFile(path, Bytes("old")), kIoOk);
  // Without write permission on the directory no second file can be made beside the old one, so
  // the replacement fails before anything is changed.
  chmod(dir.path().c_str(), 0500);
  EXPECT_EQ(ReplaceFile(path, Bytes("new")), kIoAccessDenied);
  // Given back before the checks, and so that the directory can be emptied when the test ends.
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
  // Which code comes back is left open; what counts is that the directory is not replaced and
  // nothing stays inside or beside it.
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
  // Writing past the limit raises SIGXFSZ, which ends the process by default. When it is ignored,
  // the write fails with EFBIG instead.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit is lowered. It can be raised again up to the hard one without special
  // rights.
  rlimit small = old_limit;
  small.rlim_cur = 8;  // bytes a file may grow to: the disk is full after them
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The 35 bytes do not fit into 8, so the failure comes in the middle of the content. The result
  // is kept and checked later because the limit holds for every file the process writes, a test
  // log included.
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
    // The scope ends with the replacement open and unfinished. Its destructor has to remove the
    // file beside the old one, as the counts of 2 and then 1 show.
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
  // A mode that a newly made file is unlikely to get by itself, so finding it afterwards means it
  // was carried over from the old file.
  chmod(path.c_str(), 0640);
  ASSERT_EQ(ReplaceFile(path, Bytes("new")), kIoOk);
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  // The mask drops the file type bits, which st_mode also holds.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(FileReplace, AFileTheUserMayNotWriteIsRefused) {
  if (geteuid() == 0) GTEST_SKIP() << "file permissions do not bind the superuser";
  test_env::TempDir dir;
  const std::string path = dir / "LOCKED.FIG";
  ASSERT_EQ(ReplaceFile(path, Bytes("old")), kIoOk);
  // Renaming a new file over this one would need permission on the directory only. The refusal
  // must therefore come from looking at the old file's own permissions.
  chmod(path.c_str(), 0444);
  EXPECT_EQ(ReplaceFile(path, Bytes("new")), kIoAccessDenied);
  EXPECT_EQ(Read(path), "old");
}

// A terminal's device stands for a printer's: a pseudo terminal of the
// test's own, so that a writer gone wrong could not replace a device of the
// machine's. Its far end is raw and held open, so what is written stays to
// be read.
class PseudoTerminal {
 public:
  // A step that fails returns early and leaves slave_ at -1, which is what ok() tests. O_NOCTTY
  // keeps the terminal from becoming the controlling one of the test program.
  PseudoTerminal() : master_(posix_openpt(O_RDWR | O_NOCTTY)) {
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    // ptsname returns a buffer that its next call may overwrite, so the name is copied into the
    // member.
    device_ = ptsname(master_);
    slave_ = open(device_.c_str(), O_RDWR | O_NOCTTY);
    termios raw{};
    tcgetattr(slave_, &raw);
    // Raw mode turns off echo and the rewriting of output, so the far end reads the very bytes
    // that were written.
    cfmakeraw(&raw);
    tcsetattr(slave_, TCSANOW, &raw);
  }
  ~PseudoTerminal() {
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool ok() const { return slave_ >= 0; }
  const std::string& device() const { return device_; }
  // Takes what one read gives, at most 64 bytes, and waits if nothing has been written yet. A
  // failed read gives an empty string.
  std::string Read() const {
    char got[64] = {};
    const ssize_t n = read(master_, got, sizeof got);
    return n > 0 ? std::string(got, static_cast<std::size_t>(n)) : std::string();
  }

 private:
  int master_;
  int slave_ = -1;
  std::string device_;
};

TEST(FileReplace, ADeviceIsWrittenIntoAndStaysADevice) {
  const PseudoTerminal terminal;
  if (!terminal.ok()) GTEST_SKIP() << "no pseudo terminal here";
  struct stat before {};
  ASSERT_EQ(stat(terminal.device().c_str(), &before), 0);
  EXPECT_EQ(ReplaceFile(terminal.device(), Bytes("into the device")), kIoOk);
  EXPECT_EQ(terminal.Read(), "into the device");
  struct stat after {};
  ASSERT_EQ(stat(terminal.device().c_str(), &after), 0);
  EXPECT_TRUE(S_ISCHR(after.st_mode));
  // The same device number as before. Together with the file type it shows that the node was not
  // replaced by a regular file or by another device.
  EXPECT_EQ(after.st_rdev, before.st_rdev);
}

TEST(FileReplace, AFifoIsWrittenIntoAndOneThatNobodyReadsIsRefusedAtOnce) {
  test_env::TempDir dir;
  const std::string fifo = dir / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Nobody has the FIFO open for reading. An ordinary open for writing would wait for a reader and
  // hang the test; a non-blocking one fails at once.
  EXPECT_EQ(ReplaceFile(fifo, Bytes("x")), kIoDriveNotReady);

  // A non-blocking open for reading succeeds without a writer, so one thread can hold the reader
  // and then write.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_EQ(ReplaceFile(fifo, Bytes("through the pipe")), kIoOk);
  char got[32] = {};
  // The text is 16 bytes long and the buffer is zeroed, so it ends as a C string for the
  // comparison below.
  EXPECT_EQ(read(reader, got, sizeof got), 16);
  EXPECT_EQ(std::string(got), "through the pipe");
  close(reader);
  struct stat info {};
  // lstat looks at the name itself, so a link left in the FIFO's place would not pass for it.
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
  // The link holds a relative path, which counts from the directory the link is in and not from
  // the current one. Resolving it wrongly would put the file elsewhere.
  std::filesystem::create_symlink("archive/CHART.GIF", link);

  ASSERT_EQ(ReplaceFile(link, Bytes("new")), kIoOk);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(Read(file), "new");
  // Any working file belongs beside the real file in archive, and it must be gone after the
  // replacement.
  EXPECT_EQ(FilesIn(dir / "archive"), 1u);

  // A link that leads to no file yet makes that file.
  std::filesystem::create_symlink("archive/NEXT.GIF", dir / "next.gif");
  ASSERT_EQ(ReplaceFile(dir / "next.gif", Bytes("made")), kIoOk);
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "next.gif"));
  EXPECT_EQ(Read(dir / "archive/NEXT.GIF"), "made");
}

// orvex print -o /dev/stdout >> stream.prn: the shell's file is written
// into, after what it holds, and stays the file the shell opened.
TEST(FileReplace, ADescriptorOfTheProgramIsWrittenIntoAsTheShellsRedirectionExpects) {
  test_env::TempDir dir;
  const std::string path = dir / "stream.prn";
  ASSERT_EQ(ReplaceFile(path, Bytes("held ")), kIoOk);
  // Stands for what a shell opens for >>: each write goes to the end of the file, after the 5
  // bytes already there.
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(fd, 0);
  struct stat before {};
  ASSERT_EQ(fstat(fd, &before), 0);
  // This name resolves to stream.prn like a link. Following it and replacing that file would leave
  // the descriptor on the old inode, so the inode number is compared below.
  EXPECT_EQ(ReplaceFile("/proc/self/fd/" + std::to_string(fd), Bytes("and more")), kIoOk);
  if (std::filesystem::exists("/dev/fd")) {
    EXPECT_EQ(ReplaceFile("/dev/fd/" + std::to_string(fd), Bytes(", again")), kIoOk);
  }
  struct stat after {};
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  close(fd);
  // Only the beginning is compared, because the text written through /dev/fd follows where that
  // directory exists.
  EXPECT_TRUE(Read(path).starts_with("held and more"));
  EXPECT_EQ(FilesIn(dir.path()), 1u);
}

TEST(FileReplace, ALinkThatLeadsToItselfIsPathNotFound) {
  test_env::TempDir dir;
  std::filesystem::create_symlink("loop", dir / "loop");
  // Following the link comes back to itself without end, so the search for the target has to give
  // up. The link is left as it was.
  EXPECT_EQ(ReplaceFile(dir / "loop", Bytes("x")), kIoPathNotFound);
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "loop"));
}

TEST(FileReplace, ALinkToADeviceWritesIntoTheDevice) {
  const PseudoTerminal terminal;
  if (!terminal.ok()) GTEST_SKIP() << "no pseudo terminal here";
  test_env::TempDir dir;
  std::filesystem::create_symlink(terminal.device(), dir / "printer");
  EXPECT_EQ(ReplaceFile(dir / "printer", Bytes("x")), kIoOk);
  EXPECT_EQ(terminal.Read(), "x");
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "printer"));
  // Opened only to ask where it would write. target() is the device at the end of the link, not
  // the name that was passed in.
  FileReplacement file;
  ASSERT_EQ(file.Open(dir / "printer"), kIoOk);
  EXPECT_TRUE(file.writes_into());
  EXPECT_EQ(file.target(), terminal.device());
}

}  // namespace
}  // namespace orvex::dos
