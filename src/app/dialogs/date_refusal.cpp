/*
 * Checks a date in two separate steps, the year against the caller's range and the day against its
 * month. Each returns an empty string for a pass, or a phrase the caller can build into a message.
 */
#include "app/dialogs/date_refusal.h"

#include <array>
#include <string_view>

namespace orvex {
namespace {

constexpr std::array<std::string_view, 12> kMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::uint16_t, 12> kDaysInMonth = {31, 28, 31, 30, 31, 30,
                                                        31, 31, 30, 31, 30, 31};
constexpr std::uint16_t kFebruary = 2;

bool LeapYear(std::uint16_t year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

}  // namespace

std::string YearRefusal(std::uint16_t year, std::uint16_t first, std::uint16_t last) {
  if (year >= first && year <= last) return {};
  return "it holds the years " + std::to_string(first) + " to " + std::to_string(last) + ", not " +
         std::to_string(year);
}

std::string DayRefusal(std::uint16_t year, std::uint16_t month, std::uint16_t day) {
  // The month is checked first because it indexes both tables below; for month 0 the unsigned
  // subtraction would wrap to a huge index.
  if (month < 1 || month > kMonths.size()) return "there is no month " + std::to_string(month);
  std::uint16_t days = kDaysInMonth[month - 1u];
  // February 2000 gets 29 days, since 2000 divides by 400; February 2100 keeps 28.
  if (month == kFebruary && LeapYear(year)) ++days;
  if (day >= 1 && day <= days) return {};
  return std::string(kMonths[month - 1u]) + " " + std::to_string(year) + " has no day " +
         std::to_string(day);
}

}  // namespace orvex
