/*
 * Converts between a DateTime and one 32-bit number by shifts and masks, without checking any
 * field's range.
 */
#include "app/shell/packed_date_time.h"

namespace orvex {
namespace {

constexpr int kDateShift = 16;
constexpr int kYearShift = 9;
constexpr int kMonthShift = 5;
constexpr int kHourShift = 11;
constexpr int kMinuteShift = 5;
constexpr std::uint32_t kMonthMask = 0x0F;
constexpr std::uint32_t kDayMask = 0x1F;
constexpr std::uint32_t kMinuteMask = 0x3F;
constexpr std::uint32_t kHalfSecondMask = 0x1F;
constexpr std::uint32_t kWordMask = 0xFFFF;

}  // namespace

std::uint32_t PackTime(const DateTime& at) {
  // 2 March 1995 gives 15 x 512 + 3 x 32 + 2 = 7778. The year 2108 would carry past the date's 16
  // bits, be lost in the final shift and come back as 1980.
  const std::uint32_t date =
      ((static_cast<std::uint32_t>(at.year) - kFirstPackedYear) << kYearShift) +
      (static_cast<std::uint32_t>(at.month) << kMonthShift) + at.day;
  const std::uint32_t time = (static_cast<std::uint32_t>(at.hour) << kHourShift) +
                             (static_cast<std::uint32_t>(at.minute) << kMinuteShift) +
                             at.second / 2u;
  return (date << kDateShift) + time;
}

DateTime UnpackTime(std::uint32_t packed) {
  const std::uint32_t date = packed >> kDateShift;
  const std::uint32_t time = packed & kWordMask;
  DateTime at;
  // Year and hour are the top fields of their 16-bit halves, so the shift alone isolates them;
  // month and minute need a mask as well.
  at.year = static_cast<std::uint16_t>((date >> kYearShift) + kFirstPackedYear);
  at.month = static_cast<std::uint16_t>((date >> kMonthShift) & kMonthMask);
  at.day = static_cast<std::uint16_t>(date & kDayMask);
  at.hour = static_cast<std::uint16_t>(time >> kHourShift);
  at.minute = static_cast<std::uint16_t>((time >> kMinuteShift) & kMinuteMask);
  at.second = static_cast<std::uint16_t>((time & kHalfSecondMask) * 2u);
  return at;
}

}  // namespace orvex
