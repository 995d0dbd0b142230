// Why a date typed into the clock dialog cannot be taken, in words for the
// message that says so: a year outside what the clock (or the schedule's
// packed times) hold, or a day its month does not have.
#pragma once

#include <cstdint>
#include <string>

namespace orvex {

// Empty when `year` lies within first..last; else "it holds the years 1980
// to 2099, not 2100".
std::string YearRefusal(std::uint16_t year, std::uint16_t first, std::uint16_t last);
// Empty when the month has the day; else "February 1994 has no day 31".
std::string DayRefusal(std::uint16_t year, std::uint16_t month, std::uint16_t day);

}  // namespace orvex
