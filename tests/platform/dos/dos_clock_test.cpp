/*
 * Drives the station clock over a fake host clock: the fixture hooks in a lambda that returns
 * host_ms, so a test sets the host's time and moves it by hand. The date and time read back are
 * the host's local milliseconds plus one offset, which SetDate and SetTime change while the host
 * stays as it was. Hook and offset outlive a single test, so the fixture resets both before and
 * after. The last test runs on the real host clock instead.
 */
#include "platform/dos/dos_clock.h"

#include <chrono>

#include <gtest/gtest.h>

namespace orvex::dos {
namespace {

using namespace std::chrono;

// Local milliseconds of a calendar moment, for the fake host clock.
std::int64_t LocalMillis(int year, unsigned month, unsigned day, int hour, int minute, int second,
                         int ms = 0) {
  // No time zone is applied: the local calendar day is counted from 1970-01-01 as if it were UTC,
  // which gives local milliseconds.
  const sys_days date =
      year_month_day{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
  return duration_cast<milliseconds>(date.time_since_epoch() + hours{hour} + minutes{minute} +
                                     seconds{second})
             .count() +
         ms;
}

class DosClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStationOffset();
    // The lambda reads host_ms at each call, so a test that changes the field moves the clock at
    // once.
    SetHostClock([this] { return host_ms; });
  }
  void TearDown() override {
    // The hook holds a pointer to this fixture and must go before the fixture does.
    SetHostClock({});
    ResetStationOffset();
  }

  std::int64_t host_ms = LocalMillis(1994, 12, 21, 14, 5, 30, 470);
};

TEST_F(DosClockTest, ReadsTheHostsLocalTime) {
  EXPECT_EQ(GetDate(), (DosDate{1994, 12, 21, 3}));  // a Wednesday
  EXPECT_EQ(GetTime(), (DosTime{14, 5, 30, 47}));
}

TEST_F(DosClockTest, SetTimeMovesOnlyTheOffsetAndKeepsTheDate) {
  const std::int64_t host_before = host_ms;
  ASSERT_TRUE(SetTime({.hour = 3, .minute = 0, .second = 0, .hundredths = 0}));
  EXPECT_EQ(host_ms, host_before);
  EXPECT_EQ(GetTime(), (DosTime{3, 0, 0, 0}));
  EXPECT_EQ(GetDate(), (DosDate{1994, 12, 21, 3}));
  // From 14:05:30.470 back to 03:00:00.000 is an offset of -39,930,470 ms.
  EXPECT_EQ(StationOffsetMillis(), LocalMillis(1994, 12, 21, 3, 0, 0) - host_before);

  host_ms += 90'000;  // the station clock runs on with the host
  EXPECT_EQ(GetTime(), (DosTime{3, 1, 30, 0}));
}

TEST_F(DosClockTest, SetDateKeepsTheTimeOfDay) {
  ASSERT_TRUE(SetDate({.year = 2000, .month = 2, .day = 29}));
  EXPECT_EQ(GetDate(), (DosDate{2000, 2, 29, 2}));  // a Tuesday
  EXPECT_EQ(GetTime(), (DosTime{14, 5, 30, 47}));
}

TEST_F(DosClockTest, TheDayRollsOverAtStationMidnight) {
  ASSERT_TRUE(SetTime({23, 59, 59, 50}));
  // 23:59:59.50 plus 0.6 s is 0.10 s past midnight, so the date and the weekday must step as well.
  host_ms += 600;
  EXPECT_EQ(GetDate(), (DosDate{1994, 12, 22, 4}));
  EXPECT_EQ(GetTime(), (DosTime{0, 0, 0, 10}));
}

TEST_F(DosClockTest, RefusesWhatDosCannotHoldAndChangesNothing) {
  // Years run from 1980 to 2099, and 1994 is no leap year, so its 29 February is refused.
  const DosDate refused_dates[] = {
      {1979, 12, 31}, {2100, 1, 1},  {1994, 13, 1}, {1994, 0, 1},
      {1994, 2, 29},  {1994, 4, 31}, {1994, 1, 0},  {1900, 2, 29},
  };
  for (const DosDate& date : refused_dates) {
    EXPECT_FALSE(SetDate(date)) << date.year << "-" << date.month << "-" << date.day;
  }
  const DosTime refused_times[] = {{24, 0, 0, 0}, {12, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 100}};
  for (const DosTime& time : refused_times)
    EXPECT_FALSE(SetTime(time)) << time.hour;
  // Checked before the valid dates below, since those do move the offset.
  EXPECT_EQ(StationOffsetMillis(), 0);
  EXPECT_TRUE(SetDate({1996, 2, 29}));
  EXPECT_TRUE(SetDate({2099, 12, 31}));
}

TEST(DosClockReal, FollowsTheHostClockWithoutAnOffset) {
  SetHostClock({});
  ResetStationOffset();
  const std::int64_t before = HostLocalMillis();
  const DosTime time = GetTime();
  const std::int64_t after = HostLocalMillis();
  const std::int64_t of_day =
      (static_cast<std::int64_t>(time.hour) * 3600 + time.minute * 60 + time.second) * 1000 +
      time.hundredths * 10;
  const std::int64_t day_ms = 86'400'000;
  // Within the window of the two host readings (unless midnight fell inside).
  if (before / day_ms == after / day_ms) {
    // Hundredths drop up to 9 ms: a reading of 1234 ms comes back as 1230, hence the 10 ms of
    // slack below.
    EXPECT_GE(of_day, before % day_ms - 10);
    EXPECT_LE(of_day, after % day_ms);
  }
}

}  // namespace
}  // namespace orvex::dos
