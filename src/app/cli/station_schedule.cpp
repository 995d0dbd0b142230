/*
 * Finds a schedule file and turns its UTC transmissions into readings of the DOS clock.
 * StationScheduleFile picks the path, ReadStationSchedule loads and parses the file and reads both
 * clocks, and StationScheduleTimes does the arithmetic purely on the values handed to it. The
 * conversion rests on the difference between the clocks at one moment, so both readings must be
 * taken together.
 */
#include "app/cli/station_schedule.h"

#include <algorithm>
#include <chrono>

#include "archive/whole_file.h"
#include "platform/dos/ini_file.h"
#include "platform/dos/station_dir.h"
#include "platform/receiver/wiring/station_wiring.h"

namespace orvex {
namespace {

constexpr std::size_t kLongestScheduleFile = 1 << 20;
constexpr char kScheduleSection[] = "schedule";
constexpr char kFileKey[] = "file";

// A DOS clock reading as seconds of its own calendar.
std::chrono::sys_seconds AsSeconds(const DateTime& at) {
  const std::chrono::year_month_day day{std::chrono::year(at.year), std::chrono::month(at.month),
                                        std::chrono::day(at.day)};
  return std::chrono::sys_days(day) + std::chrono::hours(at.hour) +
         std::chrono::minutes(at.minute) + std::chrono::seconds(at.second);
}

// Undoes AsSeconds except that the seconds become 0, so 12:30:47 comes back as 12:30:00.
DateTime FromSeconds(std::chrono::sys_seconds at) {
  const auto day = std::chrono::floor<std::chrono::days>(at);
  const std::chrono::year_month_day date{day};
  const std::chrono::hh_mm_ss time{at - day};
  return {static_cast<std::uint16_t>(static_cast<int>(date.year())),
          static_cast<std::uint16_t>(static_cast<unsigned>(date.month())),
          static_cast<std::uint16_t>(static_cast<unsigned>(date.day())),
          static_cast<std::uint16_t>(time.hours().count()),
          static_cast<std::uint16_t>(time.minutes().count()),
          0};
}

}  // namespace

std::vector<DateTime> StationScheduleTimes(const watch::Schedule& schedule,
                                           archive::UtcSeconds utc_now, const DateTime& dos_now) {
  // With the DOS clock at 14:00:05 and UTC at 12:00:05 this is two hours, and an entry for 18:30
  // UTC becomes 20:30. It is negative when the DOS clock is behind.
  const std::chrono::seconds dos_ahead = AsSeconds(dos_now) - utc_now;
  const auto today = std::chrono::floor<std::chrono::days>(utc_now);
  // Exclusive end of the window: a dated entry counts from today's midnight UTC up to, but not
  // including, this one. Times already past today are kept.
  const auto day_after = today + std::chrono::days(2);
  std::vector<archive::UtcSeconds> times;
  for (const watch::ScheduleEntry& entry : schedule.entries) {
    const std::chrono::minutes time_of_day{entry.minute_of_day};
    if (entry.day) {
      if (*entry.day >= today && *entry.day < day_after) times.push_back(*entry.day + time_of_day);
      continue;
    }
    for (int day = 0; day < 2; ++day)
      times.push_back(today + std::chrono::days(day) + time_of_day);
  }
  // Entries come in file order and a daily one adds two times at once. Sorting before the shift is
  // enough, since every time moves by the same amount.
  std::sort(times.begin(), times.end());
  std::vector<DateTime> result;
  for (const archive::UtcSeconds at : times)
    result.push_back(FromSeconds(at + dos_ahead));
  return result;
}

std::string StationScheduleFile(const std::optional<std::string>& option) {
  // The option is returned as typed, not joined to the station directory as a relative ini value
  // is.
  if (option) return *option;
  dos::IniText ini;
  const std::string dir = dos::StationDir();
  if (const Status read = dos::ReadIniFile(dir + std::string(receiver::kWiringFileName), ini);
      !read)
    return {};
  for (const dos::IniEntry* entry : ini.Section(kScheduleSection)) {
    // Passes over empty values, so the first file key with a value wins. The directory is joined
    // without a separator, so StationDir must end in a slash.
    if (!dos::SameIniName(entry->key, kFileKey) || entry->value.empty()) continue;
    return entry->value.front() == '/' ? entry->value : dir + entry->value;
  }
  return {};
}

std::vector<DateTime> ReadStationSchedule(const std::string& path,
                                          std::vector<std::string>& problems) {
  std::string text;
  std::string error;
  if (!archive::ReadSmallFile(path, kLongestScheduleFile, text, error)) {
    problems.push_back(error);
    return {};
  }
  const watch::Schedule schedule = watch::ParseSchedule(text);
  for (const std::string& problem : schedule.problems)
    problems.push_back("\"" + path + "\" " + problem + " (left out)");
  const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  return StationScheduleTimes(schedule, now, DosNow());
}

}  // namespace orvex
