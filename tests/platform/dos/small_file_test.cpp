/*
 * Runs ReadSmallFile on real entries in a temporary directory. A file within the byte limit comes
 * back whole; each refused path gives a refusal kind, a DOS error code and, unless nothing is
 * there, a reason in words, and in the table of refusals the bytes stay empty too.
 */
#include "platform/dos/small_file.h"

#include <sys/stat.h>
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

TEST(SmallFile, AFileWithinItsBoundIsReadWhole) {
  TempDir dir;
  std::ofstream(dir / "orvex.ini") << "com1=transmitter\n";
  const SmallFile file = ReadSmallFile(dir / "orvex.ini", 64);
  EXPECT_EQ(file.refusal, SmallFileRefusal::kNone);
  EXPECT_EQ(file.code, kIoOk);
  EXPECT_EQ(file.bytes, "com1=transmitter\n");
}

TEST(SmallFile, WhatIsNoSmallFileIsRefusedAtOnceAndSaysWhy) {
  TempDir dir;
  // Nothing ever writes to this FIFO, so a plain blocking open for reading would hang the test
  // instead of failing it.
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  // One byte over the limit of 64 passed below.
  std::ofstream(dir / "large") << std::string(65, 'x');
  // The expected reason names a character device, so the link's target is judged, not the link.
  std::filesystem::create_symlink("/dev/zero", dir / "zero");
  std::filesystem::create_directory(dir / "directory");
  const struct {
    std::string path;
    SmallFileRefusal refusal;
    std::uint16_t code;
    std::string why;
  } cases[] = {
      {dir / "fifo", SmallFileRefusal::kNotRegular, kIoAccessDenied, "is a FIFO, not a file"},
      {dir / "zero", SmallFileRefusal::kNotRegular, kIoAccessDenied,
       "is a character device, not a file"},
      {dir / "directory", SmallFileRefusal::kNotRegular, kIoAccessDenied,
       "is a directory, not a file"},
      {dir / "large", SmallFileRefusal::kTooLarge, kIoAccessDenied,
       "is 65 bytes, more than the 64 it can be"},
      {dir / "missing", SmallFileRefusal::kMissing, kIoFileNotFound, ""},
      {dir / "no/such", SmallFileRefusal::kMissing, kIoFileNotFound, ""},
  };
  for (const auto& c : cases) {
    const SmallFile file = ReadSmallFile(c.path, 64);
    EXPECT_EQ(file.refusal, c.refusal) << c.path;
    EXPECT_EQ(file.code, c.code) << c.path;
    EXPECT_EQ(file.why, c.why) << c.path;
    EXPECT_EQ(file.bytes, "") << c.path;
  }
}

TEST(SmallFile, AFileThatMayNotBeReadSaysSo) {
  // Root reads files whatever their mode, so the refusal would not occur.
  if (geteuid() == 0) GTEST_SKIP() << "file permissions do not bind the superuser";
  TempDir dir;
  std::ofstream(dir / "ORVEX.CNF") << "x";
  // The file stays regular and far below the limit of 164, which leaves the permission as the only
  // ground for refusal.
  chmod((dir / "ORVEX.CNF").c_str(), 0);
  const SmallFile file = ReadSmallFile(dir / "ORVEX.CNF", 164);
  EXPECT_EQ(file.refusal, SmallFileRefusal::kUnreadable);
  EXPECT_EQ(file.code, kIoAccessDenied);
  EXPECT_EQ(file.why, "Permission denied");
}

}  // namespace
}  // namespace orvex::dos
