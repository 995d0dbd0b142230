/*
 * Finds a recording's start by trying sources in order of precedence and returns with it the name
 * of the source used. Names are matched by pattern, and Compose turns the fields into a time or
 * rejects them.
 */
#include "app/watch/recording_time.h"

#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <regex>

namespace orvex::watch {
namespace {

using std::chrono::days;
using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

// Days that the month doesn't have, such as 31 February, give no value. Second 60 carries over:
// 23:59:60 becomes 00:00:00 of the next day.
std::optional<archive::UtcSeconds> Compose(int year, int month, int day, int hour, int minute,
                                           int second) {
  const std::chrono::year_month_day date{std::chrono::year(year),
                                         std::chrono::month(static_cast<unsigned>(month)),
                                         std::chrono::day(static_cast<unsigned>(day))};
  constexpr int kLastHour = 23;
  constexpr int kLastMinute = 59;
  constexpr int kLastSecond = 60;  // a leap second is written as :60
  if (!date.ok() || hour > kLastHour || minute > kLastMinute || second > kLastSecond)
    return std::nullopt;
  return archive::UtcSeconds(std::chrono::sys_days(date).time_since_epoch() + hours(hour) +
                             minutes(minute) + seconds(second));
}

// Takes only groups of two to four digits from the patterns, so stoi can't fail or overflow.
int Number(const std::ssub_match& match) {
  return std::stoi(match.str());
}

}  // namespace

std::optional<archive::UtcSeconds> TimeInRecordingName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  // The matches point into this string, so it must outlive them.
  const std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
  std::smatch m;
  // SDR++: audio_7880000Hz_07-48-04_25-10-2025.wav
  static const std::regex kSdrPlusPlus(R"(_(\d{2})-(\d{2})-(\d{2})_(\d{2})-(\d{2})-(\d{4})(\D|$))");
  // The first shape that matches decides. If its date is impossible the result is empty, and the
  // other shapes are not tried. The day comes before the month here.
  if (std::regex_search(name, m, kSdrPlusPlus))
    return Compose(Number(m[6]), Number(m[5]), Number(m[4]), Number(m[1]), Number(m[2]),
                   Number(m[3]));
  // gqrx: gqrx_20251025_074804_7880000.wav
  static const std::regex kGqrx(R"((^|\D)(\d{4})(\d{2})(\d{2})_(\d{2})(\d{2})(\d{2})(\D|$))");
  // Group 1 is the character before the date, so the year is group 2.
  if (std::regex_search(name, m, kGqrx))
    return Compose(Number(m[2]), Number(m[3]), Number(m[4]), Number(m[5]), Number(m[6]),
                   Number(m[7]));
  // ISO: 2025-10-25T07_48_04Z, 2025-10-25T07:48:04Z, 20251025T074804Z
  static const std::regex kIso(
      R"((\d{4})-?(\d{2})-?(\d{2})T(\d{2})[-_:]?(\d{2})[-_:]?(\d{2})(\.\d+)?Z?)");
  // A fraction of a second is matched but dropped.
  if (std::regex_search(name, m, kIso))
    return Compose(Number(m[1]), Number(m[2]), Number(m[3]), Number(m[4]), Number(m[5]),
                   Number(m[6]));
  return std::nullopt;
}

RecordingStart StartOfRecording(const std::string& path, double length_s,
                                std::optional<archive::UtcSeconds> given, archive::UtcSeconds now) {
  if (given) return {*given, time_from::kOption};
  if (const std::optional<archive::UtcSeconds> named = TimeInRecordingName(path))
    return {*named, time_from::kFileName};
  struct stat info {};
  if (path != "-" && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
    const archive::UtcSeconds modified{seconds(info.st_mtim.tv_sec)};
    // A file last written at 12:10:00 and 599.6 s long began at 12:00:00, as the length rounds to
    // 600 s.
    return {modified - seconds(std::llround(length_s)), time_from::kFileTime};
  }
  return {now, time_from::kClock};
}

}  // namespace orvex::watch
