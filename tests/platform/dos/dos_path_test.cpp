/*
 * Checks the path helpers that work on names alone: splitting, expanding to a full name and
 * upper-casing. FSplit and UpperCase need only their argument. FExpand also depends on the current
 * directory, which belongs to the whole process, so its tests change it and must put it back
 * before they end.
 */
#include "platform/dos/dos_path.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/scoped_env.h"

namespace orvex::dos {
namespace {

// The three parts joined together give the path back in every row. The extension starts at the
// last dot of the last component, so a.b.gif splits into a.b and .gif, while the names . and ..
// have none.
TEST(FSplit, SplitsDirectoryNameAndExtension) {
  const struct {
    const char* path;
    const char* dir;
    const char* name;
    const char* ext;
  } cases[] = {
      {"/home/op/.config/orvex/orvex", "/home/op/.config/orvex/", "orvex", ""},
      {"/tmp/fax/21121405.FIG", "/tmp/fax/", "21121405", ".FIG"},
      {"pictures/a.b.gif", "pictures/", "a.b", ".gif"},
      {"ORVEX.CNF", "", "ORVEX", ".CNF"},
      {"/srv/fax/", "/srv/fax/", "", ""},
      {"/", "/", "", ""},
      {"", "", "", ""},
      {"dir.d/name", "dir.d/", "name", ""},
      {"../..", "../", "..", ""},
      {"/tmp/.", "/tmp/", ".", ""},
      {"/tmp/trailing.", "/tmp/", "trailing", "."},
  };
  for (const auto& c : cases) {
    const PathParts parts = FSplit(c.path);
    EXPECT_EQ(parts.dir, c.dir) << c.path;
    EXPECT_EQ(parts.name, c.name) << c.path;
    EXPECT_EQ(parts.ext, c.ext) << c.path;
  }
}

TEST(FExpand, GivesTheFullNameFromTheCurrentDirectory) {
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path("/tmp");
  const struct {
    const char* path;
    const char* full;
  } cases[] = {
      {"21121405.FIG", "/tmp/21121405.FIG"},
      {"./fax/../21121405.FIG", "/tmp/21121405.FIG"},
      {"../srv//fax/", "/srv/fax/"},
      {"/home/op/./x.GIF", "/home/op/x.GIF"},
      {"", "/tmp/"},
      {"/..", "/"},
  };
  // The checks are EXPECT, not ASSERT: an early return would leave the later tests running in
  // /tmp.
  for (const auto& c : cases)
    EXPECT_EQ(FExpand(c.path), c.full) << c.path;
  std::filesystem::current_path(previous);
}

TEST(FExpand, WithoutACurrentDirectoryKeepsARelativeNameAsItStands) {
  // Not "/21121405.FIG": that would name another file.
  const std::filesystem::path previous = std::filesystem::current_path();
  test_env::TempDir dir;
  const std::filesystem::path gone = std::filesystem::path(dir.path()) / "gone";
  std::filesystem::create_directory(gone);
  // Removing the directory the process stands in makes the system's question for the current
  // directory fail. An absolute name needs no such answer and is still tidied.
  std::filesystem::current_path(gone);
  std::filesystem::remove(gone);
  EXPECT_EQ(FExpand("21121405.FIG"), "21121405.FIG");
  EXPECT_EQ(FExpand("/srv/./fax/x.GIF"), "/srv/fax/x.GIF");
  // Must come before the TempDir goes away, so that the process stands in a directory that exists.
  std::filesystem::current_path(previous);
}

TEST(UpperCase, ChangesOnlyAsciiLetters) {
  EXPECT_EQ(UpperCase("21121405.fig"), "21121405.FIG");
  // The two escaped bytes are one UTF-8 letter. They must pass unchanged, since altering either
  // byte would name another file.
  EXPECT_EQ(UpperCase("Bild-\xC3\xA4.tif"), "BILD-\xC3\xA4.TIF");
}

}  // namespace
}  // namespace orvex::dos
