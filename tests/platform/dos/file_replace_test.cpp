/*
 * Writes files through ReplaceFile and checks that a path ends up with either the whole new
 * content or the whole old one. Each test works in its own temporary directory, reads the result
 * back and counts the directory's entries, so that a helper file left behind would be noticed.
 */
#include "platform/dos/file_replace.h"

#include <sys/stat.h>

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

// The result only points into text; with a temporary string it is good until the end of the
// calling statement.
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
  // Shorter than the first content, so leftover bytes would show if the old file were merely
  // written over.
  ASSERT_EQ(ReplaceFile(path, Bytes("second")), kIoOk);
  EXPECT_EQ(Read(path), "second");
  EXPECT_EQ(FilesIn(dir.path()), 1u);
}

TEST(FileReplace, ADirectoryThatCannotBeWrittenLeavesTheOldFile) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write into any directory";
  test_env::TempDir dir;
  const std::string path = dir / "ORVEX.CNF";
  ASSERT_EQ(ReplaceFile(path, Bytes("old")), kIoOk);
  // Without write permission no entry can be added to the directory or renamed in it, though the
  // old file itself could still be written.
  chmod(dir.path().c_str(), 0500);
  EXPECT_EQ(ReplaceFile(path, Bytes("new")), kIoAccessDenied);
  // Given back before the checks, so that the directory can be cleaned up at the end.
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

}  // namespace
}  // namespace orvex::dos
