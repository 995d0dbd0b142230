/*
 * Converts between whole UTC seconds and the texts the archive uses for them. The three writers,
 * IsoUtc, DayName and TimeOfDayName, share CivilOf, which splits a time into calendar and clock
 * fields, and differ only in the format. ParseIsoUtc goes the other way: it checks digits,
 * separators, zone and ranges before it computes a time, and returns none at the first that fails.
 */
#include "archive/utc_time.h"

#include <cstdio>

namespace orvex::archive {
namespace {

struct CivilTime {
  int year = 0;
  unsigned month = 0;
  unsigned day = 0;
  long hours = 0;
  long minutes = 0;
  long seconds = 0;
};

CivilTime CivilOf(UtcSeconds time) {
  // floor rounds towards the past, so the rest is never negative even before 1970: one second
  // before the epoch is 1969-12-31 with 23:59:59, not 1970-01-01 with minus one second.
  const std::chrono::sys_days day = std::chrono::floor<std::chrono::days>(time);
  const std::chrono::year_month_day date{day};
  const std::chrono::hh_mm_ss clock{time - day};
  return {static_cast<int>(date.year()),
          static_cast<unsigned>(date.month()),
          static_cast<unsigned>(date.day()),
          static_cast<long>(clock.hours().count()),
          static_cast<long>(clock.minutes().count()),
          static_cast<long>(clock.seconds().count())};
}

// A run of exactly `count` decimal digits at `at`.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t count) {
  if (at + count > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    // "48" goes from 0 to 4 to 4 * 10 + 8 = 48.
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

constexpr std::size_t kDateTimeLength = 19;  // "YYYY-MM-DDTHH:MM:SS"

}  // namespace

std::string IsoUtc(UtcSeconds time) {
  const CivilTime t = CivilOf(time);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02ld:%02ld:%02ldZ", t.year, t.month, t.day,
                t.hours, t.minutes, t.seconds);
  return text;
}

std::optional<UtcSeconds> ParseIsoUtc(std::string_view text) {
  // Twenty characters are the date and time and at least one of the zone, so the fixed positions
  // up to text[19] can be read without further checks.
  if (text.size() < kDateTimeLength + 1) return std::nullopt;
  const auto year = Digits(text, 0, 4);
  const auto month = Digits(text, 5, 2);
  const auto day = Digits(text, 8, 2);
  const auto hours = Digits(text, 11, 2);
  const auto minutes = Digits(text, 14, 2);
  const auto seconds = Digits(text, 17, 2);
  if (!year || !month || !day || !hours || !minutes || !seconds) return std::nullopt;
  if (text[4] != '-' || text[7] != '-' || (text[10] != 'T' && text[10] != 't') || text[13] != ':' ||
      text[16] != ':')
    return std::nullopt;
  std::size_t at = kDateTimeLength;
  // For "2025-10-25T07:48:04.25Z" `at` moves from 19 to 22, where the zone starts. A dot without a
  // digit after it is refused.
  if (text[at] == '.') {
    ++at;
    const std::size_t first = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9')
      ++at;
    if (at == first) return std::nullopt;
  }
  const std::string_view zone = text.substr(at);
  // Another offset such as "+02:00" is refused, not converted.
  if (zone != "Z" && zone != "z" && zone != "+00:00") return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year{*year},
                                         std::chrono::month{static_cast<unsigned>(*month)},
                                         std::chrono::day{static_cast<unsigned>(*day)}};
  // Digits lets any two digits through, so the ranges are tested here: ok() refuses 2025-02-30,
  // and a leap second written as :60 is refused too.
  if (!date.ok() || *hours > 23 || *minutes > 59 || *seconds > 59) return std::nullopt;
  return UtcSeconds{std::chrono::sys_days{date}} + std::chrono::hours{*hours} +
         std::chrono::minutes{*minutes} + std::chrono::seconds{*seconds};
}

std::string DayName(UtcSeconds time) {
  const CivilTime t = CivilOf(time);
  char text[64];
  // The padding with zeros gives years of four digits the ten characters IsDayName expects, and
  // lets ListDays sort the names as text.
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", t.year, t.month, t.day);
  return text;
}

std::string TimeOfDayName(UtcSeconds time) {
  const CivilTime t = CivilOf(time);
  char text[64];
  // Six digits and a 'Z' are the start that IsStem demands of a stem.
  std::snprintf(text, sizeof text, "%02ld%02ld%02ldZ", t.hours, t.minutes, t.seconds);
  return text;
}

}  // namespace orvex::archive
