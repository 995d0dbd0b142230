#include "app/shell/date_arithmetic.h"

#include "platform/dos/dos_clock.h"

namespace orvex {
namespace {

constexpr std::int32_t kDaysPerYear = 365;
constexpr std::uint16_t kDaysPerLongMonth = 31;
constexpr std::int32_t kSecondsPerHour = 3600;
constexpr std::int32_t kSecondsPerMinute = 60;
constexpr std::uint16_t kMarch = 3;

// One step of the 16-bit unsigned arithmetic of the DOS program (modulo
// 65536).
constexpr std::uint16_t Low16(unsigned value) {
  return static_cast<std::uint16_t>(value);
}

// A 16-bit term taken into the 32-bit sum as it stands.
constexpr std::int32_t Word(unsigned value) {
  return Low16(value);
}

}  // namespace

std::int32_t DayNumber(std::uint16_t year, std::uint16_t month, std::uint16_t day) {
  const std::uint16_t y = year;
  const std::uint16_t before = Low16(y - 1u);
  std::int32_t n = kDaysPerYear * static_cast<std::int32_t>(y) + day +
                   Word(unsigned{kDaysPerLongMonth} * Low16(month - 1u));
  if (month < kMarch) {
    // The leap days of the years before this one.
    n += Word(before / 4u);
    n -= Word(Low16(3u * Low16(before / 100u + 1u)) / 4u);
  } else {
    // The months so far were not all 31 days long; the leap days up to and
    // with this year.
    n -= Word(Low16(4u * month + 23u) / 10u);
    n += Word(y / 4u);
    n -= Word(Low16(3u * Low16(y / 100u + 1u)) / 4u);
  }
  return n;
}

TimeStamp ToTimeStamp(const DateTime& at) {
  return {DayNumber(at.year, at.month, at.day),
          at.hour * kSecondsPerHour + (at.minute * kSecondsPerMinute + at.second)};
}

std::int32_t SecondsBetween(const DateTime& a, const TimeStamp& b) {
  const std::int32_t a_seconds = a.hour * kSecondsPerHour + a.minute * kSecondsPerMinute + a.second;
  // Wrapping as the 32-bit arithmetic of the DOS program does, rather than
  // overflowing: worked in unsigned and taken back.
  const auto days = static_cast<std::uint32_t>(DayNumber(a.year, a.month, a.day)) -
                    static_cast<std::uint32_t>(b.day_number);
  const std::uint32_t total =
      days * static_cast<std::uint32_t>(kSecondsPerDay) +
      (static_cast<std::uint32_t>(a_seconds) - static_cast<std::uint32_t>(b.seconds));
  return static_cast<std::int32_t>(total);
}

DateTime DosNow() {
  const dos::DosDate date = dos::GetDate();
  const dos::DosTime time = dos::GetTime();
  return {date.year, date.month, date.day, time.hour, time.minute, time.second};
}

}  // namespace orvex
