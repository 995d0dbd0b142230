// Reading a time ("hh:mm") and a date ("dd-mm-yy" or "dd/mm/yyyy") from the
// text of the clock dialog's lines, as the DOS program did: numbers in
// 16-bit unsigned arithmetic, a 1-based position that becomes 0 on failure,
// two-digit years from 1980 to 2079, and anything after the last number ignored.
#pragma once

#include <cstdint>
#include <string_view>

namespace orvex {

// The number of the digits from 1-based `position` on; `position` then
// stands on the first character after them. When there is no digit there,
// `position` becomes 0 and the value is 0.
std::uint16_t ReadNumber(std::string_view text, int& position);

struct ParsedTime {
  std::uint16_t hour = 0;
  std::uint16_t minute = 0;
  bool well_formed = false;  // a number, ":", a number
};

struct ParsedDate {
  std::uint16_t day = 0;
  std::uint16_t month = 0;
  std::uint16_t year = 0;    // the full year: 94 is 1994, 27 is 2027
  bool well_formed = false;  // three numbers, separated by "-" or "/"
};

ParsedTime ParseTime(std::string_view text);
ParsedDate ParseDate(std::string_view text);

}  // namespace orvex
