// The DOS date and time. At rest they are the host's local wall-clock time
// plus a station offset: setting the DOS date or time moves only the offset,
// for this run, and never touches the host's clock. The host clock itself can
// be replaced, so that tests (and replays on virtual time) decide what "now"
// is instead of the wall clock.
#pragma once

#include <cstdint>
#include <functional>

namespace orvex::dos {

struct DosDate {
  std::uint16_t year = 1980;
  std::uint16_t month = 1;
  std::uint16_t day = 1;
  std::uint16_t day_of_week = 2;  // 0 Sunday .. 6 Saturday; ignored by SetDate
  bool operator==(const DosDate&) const = default;
};

struct DosTime {
  std::uint16_t hour = 0;
  std::uint16_t minute = 0;
  std::uint16_t second = 0;
  std::uint16_t hundredths = 0;
  bool operator==(const DosTime&) const = default;
};

// The years the DOS clock can hold.
inline constexpr std::uint16_t kFirstDosYear = 1980;
inline constexpr std::uint16_t kLastDosYear = 2099;

DosDate GetDate();
DosTime GetTime();
// Both return false, and change nothing, for a date or time DOS refuses:
// a year outside 1980..2099, a month outside 1..12, a day the month does not
// have; an hour above 23, a minute or second above 59, hundredths above 99.
// SetDate keeps the time of day, SetTime keeps the date.
bool SetDate(const DosDate& date);
bool SetTime(const DosTime& time);

// The host's local wall-clock time: milliseconds since 1970-01-01 00:00 of
// the local calendar (the UTC time plus the zone's offset at that moment).
using HostClock = std::function<std::int64_t()>;
std::int64_t HostLocalMillis();
// Replaces the host clock; an empty function puts the real one back.
void SetHostClock(HostClock clock);
// The station offset in milliseconds (what the DOS clock is ahead of the
// host); 0 at start.
std::int64_t StationOffsetMillis();
void ResetStationOffset();

}  // namespace orvex::dos
