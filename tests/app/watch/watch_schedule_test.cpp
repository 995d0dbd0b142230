// The schedule file: daily and one-off lines with a label and receiver
// options, a bad line named by its number and left out, the next
// transmission to listen for across midnight, and the file read again when
// it changes.
#include "app/watch/watch_schedule.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/scoped_env.h"

namespace orvex::watch {
namespace {

archive::UtcSeconds At(const char* iso) {
  return *archive::ParseIsoUtc(iso);
}

constexpr char kSchedule[] =
    "# DWD Pinneberg\n"
    "07:48 DWD lpm=120\n"
    "\n"
    "23:30 NOAA preset=fax120 phasing=black ioc=288   # the night chart\n"
    "2026-03-01 12:00 special\n"
    "25:00 late\n"
    "08:00 DWD foo=1\n"
    "08:10 DWD lpm=90\n"
    "2026-02-30 10:00 nowhere\n"
    "09:00 two labels\n";

TEST(ScheduleFile, ReadsItsLinesAndNamesTheBadOnes) {
  const Schedule schedule = ParseSchedule(kSchedule);
  ASSERT_EQ(schedule.entries.size(), 3u);
  const ScheduleEntry& dwd = schedule.entries[0];
  EXPECT_EQ(dwd.line, 2);
  EXPECT_FALSE(dwd.day);
  EXPECT_EQ(dwd.minute_of_day, 7 * 60 + 48);
  EXPECT_EQ(dwd.label, "DWD");
  EXPECT_EQ(dwd.options, (OptionList{{"lpm", "120"}}));
  const ScheduleEntry& noaa = schedule.entries[1];
  EXPECT_EQ(noaa.label, "NOAA");
  EXPECT_EQ(noaa.options, (OptionList{{"preset", "fax120"}, {"phasing", "black"}}));
  EXPECT_EQ(noaa.ioc, 288);
  const ScheduleEntry& special = schedule.entries[2];
  ASSERT_TRUE(special.day);
  EXPECT_EQ(special.minute_of_day, 12 * 60);
  EXPECT_EQ(special.label, "special");

  ASSERT_EQ(schedule.problems.size(), 5u);
  EXPECT_EQ(schedule.problems[0], "line 6: '25:00' is no time of day (HH:MM)");
  EXPECT_NE(schedule.problems[1].find("line 7: 'foo'"), std::string::npos);
  EXPECT_NE(schedule.problems[2].find("line 8:"), std::string::npos);
  EXPECT_NE(schedule.problems[3].find("line 9: "), std::string::npos);
  EXPECT_NE(schedule.problems[4].find("line 10: 'labels'"), std::string::npos);
}

TEST(ScheduleFile, TheNextTransmissionAcrossMidnight) {
  const Schedule schedule = ParseSchedule(kSchedule);
  struct Case {
    const char* now;
    const char* after;  // the last one listened for
    const char* next;
  };
  const Case cases[] = {
      {"2026-01-10T06:00:00Z", "2000-01-01T00:00:00Z", "2026-01-10T07:48:00Z"},
      // Under way: still the one of 07:48, until it is given up.
      {"2026-01-10T07:50:00Z", "2000-01-01T00:00:00Z", "2026-01-10T07:48:00Z"},
      // Heard already: the next.
      {"2026-01-10T07:50:00Z", "2026-01-10T07:48:00Z", "2026-01-10T23:30:00Z"},
      {"2026-01-10T23:59:00Z", "2026-01-10T23:30:00Z", "2026-01-11T07:48:00Z"},
      // Yesterday's late one is still being listened for after midnight.
      {"2026-01-11T23:35:00Z", "2000-01-01T00:00:00Z", "2026-01-11T23:30:00Z"},
      {"2026-03-01T08:00:00Z", "2026-03-01T07:48:00Z", "2026-03-01T12:00:00Z"},
  };
  for (const Case& c : cases) {
    const std::optional<ScheduledTransmission> next =
        NextTransmission(schedule, At(c.now), At(c.after));
    ASSERT_TRUE(next) << c.now;
    EXPECT_EQ(archive::IsoUtc(next->at), c.next) << c.now;
    EXPECT_EQ(next->Listen(), next->at - std::chrono::seconds(60));
  }
  // A schedule of one day gone has nothing left.
  EXPECT_FALSE(
      NextTransmission(ParseSchedule("2020-01-01 10:00 old\n"), At("2026-01-01T00:00:00Z")));
}

TEST(ScheduleFile, IsReadAgainWhenItChanges) {
  test_env::TempDir dir;
  const std::string path = dir / "schedule";
  std::ofstream(path) << "07:48 DWD\n";
  ScheduleFile file(path);
  std::string error;
  EXPECT_TRUE(file.Refresh(error)) << error;
  EXPECT_EQ(file.schedule().entries.size(), 1u);
  EXPECT_FALSE(file.Refresh(error));  // unchanged
  std::ofstream(path) << "07:48 DWD\n10:00 NOAA\n11:00 X\n";
  EXPECT_TRUE(file.Refresh(error)) << error;
  EXPECT_EQ(file.schedule().entries.size(), 3u);
  std::filesystem::remove(path);
  EXPECT_FALSE(file.Refresh(error));
  EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
  EXPECT_EQ(file.schedule().entries.size(), 3u);  // kept as it was
}

}  // namespace
}  // namespace orvex::watch
