/*
 * Makes schedule entries from times, turns them back into times and list rows, and finds the next
 * one due; the packed number is stored signed and cast back to unsigned before it is unpacked or
 * compared.
 */
#include "app/shell/schedule.h"

#include <cstdio>

#include "app/shell/clock_views.h"
#include "app/shell/packed_date_time.h"

namespace orvex {

ScheduleEntry MakeScheduleEntry(const DateTime& at) {
  DateTime minute = at;
  // Without this, 14:05:10 and 14:05:50 would compare as two different entries.
  minute.second = 0;
  return {static_cast<std::int32_t>(PackTime(minute))};
}

DateTime EntryDateTime(const ScheduleEntry& entry) {
  return UnpackTime(static_cast<std::uint32_t>(entry.time));
}

std::string ScheduleEntryText(const ScheduleEntry& entry) {
  const DateTime at = EntryDateTime(entry);
  char time[16];
  char day[8];
  char year[8];
  std::snprintf(time, sizeof time, "%02u:%02u", unsigned{at.hour}, unsigned{at.minute});
  std::snprintf(day, sizeof day, "%02u", unsigned{at.day});
  std::snprintf(year, sizeof year, "%4u", unsigned{at.year});
  return std::string(time) + "   " + day + " " + std::string(MonthAbbreviation(at.month)) + " " +
         year;
}

int Schedule::Compare(const ScheduleEntry& a, const ScheduleEntry& b) const {
  // From 2044 on the packed year sets the top bit, so the stored value is negative and a signed
  // comparison would put it before 1980.
  const auto first = static_cast<std::uint32_t>(a.time);
  const auto second = static_cast<std::uint32_t>(b.time);
  return first < second ? -1 : (first > second ? 1 : 0);
}

std::optional<ScheduleEntry> NextDueEntry(const Schedule& schedule) {
  const ScheduleEntry now{static_cast<std::int32_t>(PackTime(DosNow()))};
  // Ascending order makes the first match the earliest; an empty or wholly past schedule gives
  // nullopt.
  for (std::size_t i = 0; i < schedule.Count(); ++i) {
    if (schedule.Compare(schedule.At(i), now) >= 0) return schedule.At(i);
  }
  return std::nullopt;
}

}  // namespace orvex
