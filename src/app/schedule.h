// The schedule: the reception times at which the station captures a picture
// unattended, in chronological order, without duplicates. It lives in
// memory for the whole run and is never written to a file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/tv/sorted_collection.h"

namespace orvex {

struct ScheduleEntry {
  // The reception time as a packed DOS date-time: the date in the high 16
  // bits, the time in the low 16.
  std::int32_t time = 0;
};

class Schedule : public tv::SortedCollection<ScheduleEntry> {
 public:
  static constexpr std::size_t kInitialCapacity = 5;
  static constexpr std::size_t kGrowth = 5;

  Schedule() : SortedCollection(kInitialCapacity, kGrowth) {}
  // The sign of the difference of the packed values, taken as a signed
  // 32-bit number.
  int Compare(const ScheduleEntry& a, const ScheduleEntry& b) const override;
};

}  // namespace orvex
