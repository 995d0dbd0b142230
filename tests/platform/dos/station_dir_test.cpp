/*
 * Checks where the station keeps its files, that the directory can be created, and that the
 * program path and version are reported as expected. The tests steer the choice through ScopedEnv,
 * where nullopt stands for an unset variable, and use TempDir wherever real directories are made.
 */
#include "platform/dos/station_dir.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/dos/dos_file.h"
#include "platform/dos/dos_system.h"
#include "support/scoped_env.h"

namespace orvex::dos {
namespace {

using test_env::ScopedEnv;
using test_env::TempDir;

// ORVEX_HOME names the directory itself, while XDG_CONFIG_HOME gets "orvex/" added and HOME gets
// ".config/orvex/". An empty value counts as unset, so {"", "/cfg", ...} moves on to
// "/cfg/orvex/". The result ends in a single slash whether or not the variable did.
TEST(StationDir, OrvexHomeThenXdgConfigHomeThenHome) {
  const struct {
    std::optional<std::string> orvex_home;
    std::optional<std::string> xdg_config_home;
    std::optional<std::string> home;
    const char* expected;
  } cases[] = {
      {"/srv/station", "/cfg", "/home/op", "/srv/station/"},
      {"/srv/station/", std::nullopt, std::nullopt, "/srv/station/"},
      {"", "/cfg", "/home/op", "/cfg/orvex/"},
      {std::nullopt, "/cfg/", "/home/op", "/cfg/orvex/"},
      {std::nullopt, "", "/home/op", "/home/op/.config/orvex/"},
      {std::nullopt, std::nullopt, "/home/op/", "/home/op/.config/orvex/"},
  };
  for (const auto& c : cases) {
    // The three variables are set together for each row, so a value from the tester's own
    // environment can't win over the row.
    ScopedEnv orvex_home("ORVEX_HOME", c.orvex_home);
    ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg_config_home);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(StationDir(), c.expected);
  }
}

TEST(StationDir, WithoutHomeFallsBackToThePasswordEntry) {
  ScopedEnv orvex_home("ORVEX_HOME", std::nullopt);
  ScopedEnv xdg("XDG_CONFIG_HOME", std::nullopt);
  ScopedEnv home("HOME", std::nullopt);
  const std::string dir = StationDir();
  // The answer depends on the account that runs the test, so an empty result is accepted too.
  EXPECT_TRUE(dir.empty() || dir.ends_with("/.config/orvex/")) << dir;
}

TEST(StationDir, TheProgramIsReportedInsideTheStationDirectory) {
  ScopedEnv orvex_home("ORVEX_HOME", "/srv/station");
  EXPECT_EQ(ProgramPath(), "/srv/station/orvex");
  EXPECT_EQ(DosVersion().major, 5);
  EXPECT_EQ(DosVersion().minor, 0);
}

TEST(StationDir, EnsureCreatesTheWholePathOnce) {
  TempDir temp;
  // None of a, b and station exists yet, so creation has to make the parents as well.
  ScopedEnv orvex_home("ORVEX_HOME", temp / "a/b/station");
  EXPECT_EQ(EnsureStationDir(), kIoOk);
  EXPECT_TRUE(std::filesystem::is_directory(temp / "a/b/station"));
  EXPECT_EQ(EnsureStationDir(), kIoOk);  // already there
}

TEST(MakeDirectoryPath, AFileInTheWayIsPathNotFound) {
  TempDir temp;
  std::ofstream(temp / "file") << "x";
  EXPECT_EQ(MakeDirectoryPath(temp / "file/sub"), kIoPathNotFound);
  // An existing name is not enough for success: it has to be a directory.
  EXPECT_EQ(MakeDirectoryPath(temp / "file"), kIoPathNotFound);
}

TEST(MakeDirectoryPath, ANewDirectoryIsTheUsersOnly) {
  TempDir temp;
  ASSERT_EQ(MakeDirectoryPath(temp / "private/"), kIoOk);
  struct stat info {};
  ASSERT_EQ(stat((temp / "private").c_str(), &info), 0);
  // The mask 0077 picks the group and other bits; a mode of 0700 leaves 0.
  EXPECT_EQ(info.st_mode & 0077, 0u);
}

TEST(GetEnv, GivesTheValueOrEmpty) {
  ScopedEnv set("ORVEX_TEST_VARIABLE", "/bin/sh");
  ScopedEnv unset("ORVEX_TEST_UNSET", std::nullopt);
  EXPECT_EQ(GetEnv("ORVEX_TEST_VARIABLE"), "/bin/sh");
  EXPECT_EQ(GetEnv("ORVEX_TEST_UNSET"), "");
}

}  // namespace
}  // namespace orvex::dos
