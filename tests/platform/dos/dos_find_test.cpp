/*
 * Searches a small directory of known files and checks which names come back, in which order and
 * with which details. FindFirst takes a path pattern and an attribute mask and fills a SearchRec;
 * FindNext carries on from that same record until it returns kNoMoreFiles. Wildcard patterns
 * ignore case while a plain name must match exactly. The last two tests check the matching and the
 * packing of dates on their own, without a directory.
 */
#include "platform/dos/dos_find.h"

#include <stdlib.h>
#include <time.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dos/dos_file.h"
#include "support/scoped_env.h"

namespace orvex::dos {
namespace {

using test_env::ScopedEnv;
using test_env::TempDir;

class FindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Make("21121405.FIG", 3);
    Make("noon.fig", 5);
    Make("chart.gif", 7);
    Make("README", 1);
    Make(".hidden.fig", 2);
    // A directory whose name fits *.fig, so that only the attribute mask can keep it out of a
    // result.
    std::filesystem::create_directory(dir / "old.fig");
  }
  void Make(const std::string& name, std::size_t size) {
    std::ofstream(dir / name) << std::string(size, 'x');
  }
  std::vector<std::string> Found(const std::string& pattern, std::uint8_t attributes) {
    std::vector<std::string> names;
    SearchRec rec;
    // Any code but kIoOk ends the loop, so an error and an empty result both give an empty list.
    for (std::uint16_t r = FindFirst(dir / pattern, attributes, rec); r == kIoOk;
         r = FindNext(rec)) {
      names.push_back(rec.name);
    }
    return names;
  }
  TempDir dir;
};

using NameList = std::vector<std::string>;

TEST_F(FindTest, WildcardsCompareWithoutCaseAndComeInNameOrder) {
  EXPECT_EQ(Found("*.FIG", kArchive), (NameList{"21121405.FIG", "noon.fig"}));
  // Names sort by byte value: digits, then capitals, then small letters. README has no dot and
  // still matches *.*.
  EXPECT_EQ(Found("*.*", 0), (NameList{"21121405.FIG", "README", "chart.gif", "noon.fig"}));
  // Each question mark stands for exactly one character, so only the four letters of noon fit.
  EXPECT_EQ(Found("????.*", 0), (NameList{"noon.fig"}));
  EXPECT_EQ(Found("*", 0), Found("*.*", 0));
}

TEST_F(FindTest, DirectoriesAndHiddenNamesOnlyWhenAskedFor) {
  EXPECT_EQ(Found("*.fig", kDirectory), (NameList{"21121405.FIG", "noon.fig", "old.fig"}));
  // The dot sorts before the digits, which puts the hidden name first.
  EXPECT_EQ(Found("*.fig", kAnyFile),
            (NameList{".hidden.fig", "21121405.FIG", "noon.fig", "old.fig"}));
}

TEST_F(FindTest, ReportsSizeAttributesAndTheDirectoryFlag) {
  SearchRec rec;
  ASSERT_EQ(FindFirst(dir / "*.gif", kDirectory, rec), kIoOk);
  EXPECT_EQ(rec.name, "chart.gif");
  EXPECT_EQ(rec.size, 7);
  EXPECT_FALSE(rec.directory);
  EXPECT_TRUE(rec.attr & kArchive);
  EXPECT_NE(rec.time, 0u);
  EXPECT_EQ(FindNext(rec), kNoMoreFiles);

  // The record is used again for a new search, whose results replace the old ones.
  ASSERT_EQ(FindFirst(dir / "old.*", kDirectory, rec), kIoOk);
  EXPECT_TRUE(rec.directory);
  EXPECT_EQ(rec.attr & kDirectory, kDirectory);
}

TEST_F(FindTest, AnExactNameMatchesOnlyAsSpelt) {
  SearchRec rec;
  // Without a wildcard the case counts, although *.FIG finds this same file.
  EXPECT_EQ(FindFirst(dir / "NOON.FIG", kArchive, rec), kNoMoreFiles);
  EXPECT_EQ(FindFirst(dir / "noon.fig", kArchive, rec), kIoOk);
}

TEST_F(FindTest, MissingDirectoryIsThreeAndNoMatchIsEighteen) {
  SearchRec rec;
  EXPECT_EQ(FindFirst(dir / "gone/*.*", kAnyFile, rec), kIoPathNotFound);
  // README is a file, so using it as a directory gives 3, as a missing directory does.
  EXPECT_EQ(FindFirst(dir / "README/*.*", kAnyFile, rec), kIoPathNotFound);
  EXPECT_EQ(FindFirst(dir / "*.TIF", kAnyFile, rec), kNoMoreFiles);
  // Going on after a search that found nothing is allowed and gives the same code again.
  EXPECT_EQ(FindNext(rec), kNoMoreFiles);
}

TEST(MatchesWildcard, Table) {
  const struct {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"*.fig", "A.FIG", true},   {"*.fig", "a.figs", false}, {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXbYbZ", false}, {"?", "", false},           {"*", "", true},
      {"*.*", "noext", true},     {"a?c", "abc", true},       {"abc", "ABC", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
  }
}

// The high word holds year - 1980, month and day, the low word hours, minutes and seconds halved:
// 1994 gives 14, and 31 seconds are stored as 15.
TEST(PackDosDateTime, PacksLocalTimeAndClampsToTheDosRange) {
  {
    ScopedEnv tz("TZ", "UTC0");
    tzset();
    // 21 December 1994, 14:05:31 UTC.
    EXPECT_EQ(PackDosDateTime(788018731),
              ((14u << 9 | 12u << 5 | 21u) << 16) | (14u << 11 | 5u << 5 | 15u));
    // 1970 lies before the DOS range and becomes 1 January 1980, 00:00: year 0, month 1, day 1.
    EXPECT_EQ(PackDosDateTime(0), (1u << 5 | 1u) << 16);
    // This moment falls in 2128, which would need 148; the seven year bits stop at 127, the year
    // 2107.
    EXPECT_EQ(PackDosDateTime(5'000'000'000) >> 25, 127u);
  }
  // Called after the block, when tz is gone, so that later tests do not run on the time zone set
  // above.
  tzset();
}

}  // namespace
}  // namespace orvex::dos
