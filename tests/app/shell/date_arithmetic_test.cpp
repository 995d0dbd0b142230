// The schedule's date arithmetic: day numbers consecutive over the
// Gregorian calendar, time stamps, and seconds between, with the DOS
// program's integer widths.
#include "app/shell/date_arithmetic.h"

#include <gtest/gtest.h>

#include <chrono>

namespace orvex {
namespace {

TEST(DayNumber, ConsecutiveDaysHaveConsecutiveNumbersFrom1980To2107) {
  using namespace std::chrono;
  sys_days day = year{1980} / January / 1;
  const sys_days end = year{2108} / January / 1;
  std::int32_t previous = 0;
  bool first = true;
  for (; day < end; day += days{1}) {
    const year_month_day ymd{day};
    const std::int32_t n = DayNumber(static_cast<std::uint16_t>(static_cast<int>(ymd.year())),
                                     static_cast<std::uint16_t>(static_cast<unsigned>(ymd.month())),
                                     static_cast<std::uint16_t>(static_cast<unsigned>(ymd.day())));
    if (!first) {
      ASSERT_EQ(n, previous + 1) << static_cast<int>(ymd.year()) << "-"
                                 << static_cast<unsigned>(ymd.month()) << "-"
                                 << static_cast<unsigned>(ymd.day());
    }
    previous = n;
    first = false;
  }
}

TEST(DayNumber, TheLeapDayOf2000SitsBetweenFebruaryAndMarch) {
  EXPECT_EQ(DayNumber(2000, 2, 29), DayNumber(2000, 2, 28) + 1);
  EXPECT_EQ(DayNumber(2000, 3, 1), DayNumber(2000, 2, 28) + 2);
  // 1900 was no leap year, 2000 was.
  EXPECT_EQ(DayNumber(1900, 3, 1), DayNumber(1900, 2, 28) + 1);
}

TEST(DayNumber, TheTermsBeside365TimesTheYearAreSixteenBitUnsigned) {
  // For year 0 the year before is 65535 in 16 bits: 65535 div 4 = 16383
  // leap days, less (3 x (655 + 1)) div 4 = 492 century days.
  EXPECT_EQ(DayNumber(0, 1, 1), 1 + 16383 - 492);
  // A month of 0 is 31 x 65535 modulo 65536 = 65505 days in.
  EXPECT_EQ(DayNumber(2000, 0, 1), 365 * 2000 + 1 + 65505 + 1999 / 4 - (3 * (19 + 1)) / 4);
  EXPECT_EQ(DayNumber(65535, 12, 31),
            365 * 65535 + 31 + 341 - (4 * 12 + 23) / 10 + 16383 - (3 * 656) / 4);
}

TEST(TimeStamp, IsTheDayNumberAndTheSecondsOfTheDay) {
  const TimeStamp stamp = ToTimeStamp({2000, 2, 29, 23, 59, 55});
  EXPECT_EQ(stamp.day_number, DayNumber(2000, 2, 29));
  EXPECT_EQ(stamp.seconds, 23 * 3600 + 59 * 60 + 55);
}

TEST(SecondsBetween, TenSecondsOverTheLeapDaysMidnight) {
  const TimeStamp before = ToTimeStamp({2000, 2, 29, 23, 59, 55});
  EXPECT_EQ(SecondsBetween({2000, 3, 1, 0, 0, 5}, before), 10);
  EXPECT_EQ(SecondsBetween({2000, 2, 29, 23, 59, 50}, before), -5);
  // A year later: 365 days.
  EXPECT_EQ(SecondsBetween({2001, 2, 28, 23, 59, 55}, ToTimeStamp({2000, 2, 28, 23, 59, 55})),
            366 * kSecondsPerDay);
}

}  // namespace
}  // namespace orvex
