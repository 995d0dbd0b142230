/*
 * Gives the program a settable date and time without touching the host's clock. Station time is
 * the host's local time in milliseconds plus one shared offset; GetDate and GetTime split that
 * sum, while SetDate and SetTime change the offset. The clock therefore keeps running from
 * whatever was set. The shared state has no lock, so its users must not call in from several
 * threads at once.
 */
#include "platform/dos/dos_clock.h"

#include <chrono>
#include <ctime>
#include <utility>

namespace orvex::dos {
namespace {

constexpr std::int64_t kMillisPerDay = 86'400'000;
constexpr std::int64_t kMillisPerHour = 3'600'000;
constexpr std::int64_t kMillisPerMinute = 60'000;
constexpr std::int64_t kMillisPerSecond = 1'000;
constexpr std::int64_t kMillisPerHundredth = 10;

// The station's clock: one per program, like the PC's.
struct StationClock {
  HostClock host;  // empty: the real host clock
  std::int64_t offset_ms = 0;
};

StationClock& TheClock() {
  static StationClock clock;
  return clock;
}

std::int64_t StationMillis() {
  const StationClock& clock = TheClock();
  const std::int64_t host = clock.host ? clock.host() : HostLocalMillis();
  return host + clock.offset_ms;
}

// Floor division, so that times before 1970 still split into day and time.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  // C++ division rounds towards zero: -1 ms divided by a day gives 0, but that moment belongs to
  // day -1, which the correction returns.
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  // The month indexes the table directly, so it must already be known to be 1 to 12.
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::chrono::sys_days DaysOf(const DosDate& date) {
  return std::chrono::year_month_day{std::chrono::year{date.year}, std::chrono::month{date.month},
                                     std::chrono::day{date.day}};
}

}  // namespace

std::int64_t HostLocalMillis() {
  using namespace std::chrono;
  const auto now = time_point_cast<milliseconds>(system_clock::now());
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  // Adding the zone's offset to UTC lets plain division by days and hours give local values. The
  // offset is looked up for the current moment, so summer time is included.
  return now.time_since_epoch().count() + static_cast<std::int64_t>(local.tm_gmtoff) * 1000;
}

void SetHostClock(HostClock clock) {
  TheClock().host = std::move(clock);
}
std::int64_t StationOffsetMillis() {
  return TheClock().offset_ms;
}
void ResetStationOffset() {
  // Leaves a replaced host clock in place; just the set date and time are forgotten.
  TheClock().offset_ms = 0;
}

DosDate GetDate() {
  using namespace std::chrono;
  const sys_days days{std::chrono::days{FloorDiv(StationMillis(), kMillisPerDay)}};
  const year_month_day ymd{days};
  DosDate date;
  date.year = static_cast<std::uint16_t>(static_cast<int>(ymd.year()));
  date.month = static_cast<std::uint16_t>(static_cast<unsigned>(ymd.month()));
  date.day = static_cast<std::uint16_t>(static_cast<unsigned>(ymd.day()));
  // The encoding counts from Sunday as 0 to Saturday as 6.
  date.day_of_week = static_cast<std::uint16_t>(weekday{days}.c_encoding());
  return date;
}

DosTime GetTime() {
  // Read once, so all four fields describe the same moment.
  const std::int64_t ms = StationMillis();
  const std::int64_t of_day = ms - FloorDiv(ms, kMillisPerDay) * kMillisPerDay;
  DosTime time;
  // For 45,296,789 ms into the day this gives 12 hours, 34 minutes, 56 seconds and 78 hundredths;
  // the last 9 ms are cut off, not rounded.
  time.hour = static_cast<std::uint16_t>(of_day / kMillisPerHour);
  time.minute = static_cast<std::uint16_t>(of_day % kMillisPerHour / kMillisPerMinute);
  time.second = static_cast<std::uint16_t>(of_day % kMillisPerMinute / kMillisPerSecond);
  time.hundredths = static_cast<std::uint16_t>(of_day % kMillisPerSecond / kMillisPerHundredth);
  return time;
}

bool SetDate(const DosDate& date) {
  if (date.year < kFirstDosYear || date.year > kLastDosYear) return false;
  if (date.month < 1 || date.month > 12) return false;
  // Relies on the month check above, and refuses 29 February outside leap years.
  if (date.day < 1 || date.day > DaysInMonth(date.year, date.month)) return false;
  const std::int64_t now = StationMillis();
  // The time of day is carried over, so setting the date moves the clock by whole days.
  const std::int64_t of_day = now - FloorDiv(now, kMillisPerDay) * kMillisPerDay;
  const std::int64_t wanted = DaysOf(date).time_since_epoch().count() * kMillisPerDay + of_day;
  // Added to the offset, not stored in its place, because the reading of now already contains the
  // old offset.
  TheClock().offset_ms += wanted - now;
  return true;
}

bool SetTime(const DosTime& time) {
  if (time.hour > 23 || time.minute > 59 || time.second > 59 || time.hundredths > 99) return false;
  const std::int64_t now = StationMillis();
  // The current day is kept: setting 09:00 when the clock says 10:00 moves it back by 3,600,000 ms
  // on the same date, not forward to tomorrow.
  const std::int64_t day_start = FloorDiv(now, kMillisPerDay) * kMillisPerDay;
  const std::int64_t wanted = day_start + time.hour * kMillisPerHour +
                              time.minute * kMillisPerMinute + time.second * kMillisPerSecond +
                              time.hundredths * kMillisPerHundredth;
  TheClock().offset_ms += wanted - now;
  return true;
}

}  // namespace orvex::dos
