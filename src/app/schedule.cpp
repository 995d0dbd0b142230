/*
 * Orders schedule entries by packed time; the unsigned subtraction wraps where a signed one could
 * overflow, which is undefined.
 */
#include "app/schedule.h"

namespace orvex {

int Schedule::Compare(const ScheduleEntry& a, const ScheduleEntry& b) const {
  const auto difference = static_cast<std::int32_t>(static_cast<std::uint32_t>(a.time) -
                                                    static_cast<std::uint32_t>(b.time));
  return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

}  // namespace orvex
