/*
 * Checks the conversions between a time in whole seconds and its ISO text, day name and
 * time-of-day name, and which texts the parser turns away.
 */
#include "archive/utc_time.h"

#include <gtest/gtest.h>

namespace orvex::archive {
namespace {

using std::chrono::sys_days;
using namespace std::chrono_literals;

TEST(UtcTimeTest, WritesAndReadsIsoUtc) {
  const UtcSeconds time = sys_days{std::chrono::year{2025} / 10 / 25} + 7h + 48min + 4s;
  EXPECT_EQ(IsoUtc(time), "2025-10-25T07:48:04Z");
  EXPECT_EQ(DayName(time), "2025-10-25");
  EXPECT_EQ(TimeOfDayName(time), "074804Z");
  EXPECT_EQ(ParseIsoUtc("2025-10-25T07:48:04Z"), time);
  // The fraction is cut off, not rounded: 04.750 stays 04.
  EXPECT_EQ(ParseIsoUtc("2025-10-25T07:48:04.750Z"), time);
  EXPECT_EQ(ParseIsoUtc("2025-10-25T07:48:04+00:00"), time);
}

// Rounding or a shift to local time could push this second into 2025-01-01.
TEST(UtcTimeTest, TheLastSecondOfADayStaysInIt) {
  const UtcSeconds time = sys_days{std::chrono::year{2024} / 12 / 31} + 23h + 59min + 59s;
  EXPECT_EQ(DayName(time), "2024-12-31");
  EXPECT_EQ(TimeOfDayName(time), "235959Z");
}

TEST(UtcTimeTest, RefusesWhatIsNotIsoUtc) {
  // Some of these are well formed yet refused: an offset other than zero, 30 February, and hour
  // 24.
  for (const char* text :
       {"", "2025-10-25", "2025-10-25 07:48:04Z", "2025-10-25T07:48:04",
        "2025-10-25T07:48:04+01:00", "2025-02-30T07:48:04Z", "2025-10-25T24:00:00Z",
        "2025-10-25T07:48:04.Z", "2025-1x-25T07:48:04Z", "2025-10-25T07:48:04Zjunk"}) {
    EXPECT_FALSE(ParseIsoUtc(text)) << text;
  }
}

}  // namespace
}  // namespace orvex::archive
