// The DOS run time's packed date-time: the date in the high 16 bits
// ((year - 1980) x 512 + month x 32 + day), the time in the low 16 (hour x
// 2048 + minute x 32 + seconds / 2). Later fields and dates compare larger,
// so packed values sort in time order.
#pragma once

#include <cstdint>

#include "app/shell/date_arithmetic.h"

namespace orvex {

// The years the packed form holds: seven bits counted from 1980.
inline constexpr std::uint16_t kFirstPackedYear = 1980;
inline constexpr std::uint16_t kLastPackedYear = 2107;

constexpr bool PackedYearFits(std::uint16_t year) {
  return year >= kFirstPackedYear && year <= kLastPackedYear;
}

// The fields are combined as the run time combines them: a field out of its
// range (a year outside the form's) spills into its neighbours.
std::uint32_t PackTime(const DateTime& at);
// The seconds come back even (the form keeps them halved).
DateTime UnpackTime(std::uint32_t packed);

}  // namespace orvex
