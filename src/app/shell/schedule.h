// The schedule: the reception times at which the station captures a picture
// unattended, in chronological order, without duplicates. It lives in
// memory for the whole run (the main flow owns it) and is never written to
// a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "app/shell/date_arithmetic.h"
#include "platform/tv/sorted_collection.h"

namespace orvex {

struct ScheduleEntry {
  // The reception time as a packed DOS date-time (packed_date_time.h), its
  // seconds 0.
  std::int32_t time = 0;
  bool operator==(const ScheduleEntry&) const = default;
};

// The entry for a minute: `at`'s seconds are not kept.
ScheduleEntry MakeScheduleEntry(const DateTime& at);
DateTime EntryDateTime(const ScheduleEntry& entry);
// One list row: "14:05   02 Mar 1995".
std::string ScheduleEntryText(const ScheduleEntry& entry);

class Schedule : public tv::SortedCollection<ScheduleEntry> {
 public:
  static constexpr std::size_t kInitialCapacity = 5;
  static constexpr std::size_t kGrowth = 5;

  Schedule() : SortedCollection(kInitialCapacity, kGrowth) {}
  // The packed values compared as the unsigned numbers they are, which is
  // their time order over every year the form holds. (Their difference
  // taken as a signed 32-bit number, as the DOS program compared them, turns
  // round for times 64 years or more apart, and 1980 and 2107 can both be
  // entered.)
  int Compare(const ScheduleEntry& a, const ScheduleEntry& b) const override;
};

// The first entry, in the schedule's order, that is not before the DOS
// clock's present moment, taken to its halved seconds: an entry for the
// current minute is still due in the minute's first two seconds. Entries in
// the past stay in the schedule; they are only passed over.
std::optional<ScheduleEntry> NextDueEntry(const Schedule& schedule);

}  // namespace orvex
