// The date arithmetic of the schedule's countdown: a serial day number, a
// time stamp of day number and seconds of the day, and the seconds between a
// date and time and a stamp. The integer widths are those of the DOS
// program: the day number's 365 x year in 32 bits and its other terms in 16
// bits, the seconds in 32-bit signed arithmetic.
#pragma once

#include <cstdint>

namespace orvex {

// The run time's date-time record, as the DOS clock and the packed file
// times give it.
struct DateTime {
  std::uint16_t year = 0;
  std::uint16_t month = 0;
  std::uint16_t day = 0;
  std::uint16_t hour = 0;
  std::uint16_t minute = 0;
  std::uint16_t second = 0;
  bool operator==(const DateTime&) const = default;
};

struct TimeStamp {
  std::int32_t day_number = 0;
  std::int32_t seconds = 0;  // of the day
  bool operator==(const TimeStamp&) const = default;
};

inline constexpr std::int32_t kSecondsPerDay = 86400;

// Consecutive days of the Gregorian calendar get consecutive numbers.
std::int32_t DayNumber(std::uint16_t year, std::uint16_t month, std::uint16_t day);
TimeStamp ToTimeStamp(const DateTime& at);
// `a` minus `b`, in seconds.
std::int32_t SecondsBetween(const DateTime& a, const TimeStamp& b);

// The DOS clock now, as a date-time record.
DateTime DosNow();

}  // namespace orvex
