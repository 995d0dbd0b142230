// The station's schedule at its start: a schedule file's transmissions of
// today and tomorrow, in time order, moved onto the DOS clock; once-only
// entries on other days left out; the file named by the option or by
// orvex.ini's [schedule] section.
#include "app/cli/station_schedule.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/scoped_env.h"

namespace orvex {
namespace {

TEST(StationSchedule, TodaysAndTomorrowsTransmissionsOnTheDosClock) {
  const watch::Schedule schedule = watch::ParseSchedule(
      "23:30 NOAA\n07:48 DWD\n2026-01-11 12:00 special\n2026-01-20 12:00 later\n"
      "2026-01-09 12:00 gone\n");
  const archive::UtcSeconds now = *archive::ParseIsoUtc("2026-01-10T20:00:00Z");
  // The DOS clock runs an hour ahead of UTC (a station in central Europe).
  const DateTime dos_now{2026, 1, 10, 21, 0, 0};
  const std::vector<DateTime> times = StationScheduleTimes(schedule, now, dos_now);
  const std::vector<DateTime> expected{{2026, 1, 10, 8, 48, 0},
                                       {2026, 1, 11, 0, 30, 0},  // 23:30 UTC is past midnight
                                       {2026, 1, 11, 8, 48, 0},
                                       {2026, 1, 11, 13, 0, 0},
                                       {2026, 1, 12, 0, 30, 0}};
  EXPECT_EQ(times, expected);
}

TEST(StationSchedule, TheOptionOrTheWiringFileNamesIt) {
  test_env::TempDir dir;
  test_env::ScopedEnv home("ORVEX_HOME", dir.path());
  EXPECT_EQ(StationScheduleFile(std::nullopt), "");
  EXPECT_EQ(StationScheduleFile(std::string("/srv/dwd.txt")), "/srv/dwd.txt");
  std::ofstream(dir / "orvex.ini") << "com1=transmitter\n[schedule]\nfile = dwd.txt\n";
  EXPECT_EQ(StationScheduleFile(std::nullopt), dir / "dwd.txt");
  std::ofstream(dir / "dwd.txt") << "07:48 DWD\nbad\n";
  std::vector<std::string> problems;
  EXPECT_EQ(ReadStationSchedule(dir / "dwd.txt", problems).size(), 2u);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("line 2: 'bad' is no time of day"), std::string::npos) << problems[0];
  problems.clear();
  EXPECT_TRUE(ReadStationSchedule(dir / "missing.txt", problems).empty());
  EXPECT_EQ(problems.size(), 1u);
}

}  // namespace
}  // namespace orvex
