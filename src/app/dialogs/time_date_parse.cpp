#include "app/dialogs/time_date_parse.h"

namespace orvex {
namespace {

constexpr std::uint16_t kDecimalBase = 10;
// A year typed with one or two digits is the nearest one the clock and the
// packed schedule times hold: 80 to 99 are 1980 to 1999, 00 to 79 are 2000
// to 2079. Three digits are counted from 1900 (105 is 2005); from 1000 on
// a year stands as typed.
constexpr std::uint16_t kShortYearsBelow = 100;
constexpr std::uint16_t kFirstShortYearOf1900s = 80;
constexpr std::uint16_t kFullYearFrom = 1000;
constexpr std::uint16_t k1900 = 1900;
constexpr std::uint16_t k2000 = 2000;

std::uint16_t FullYear(std::uint16_t typed) {
  if (typed >= kFullYearFrom) return typed;
  if (typed < kShortYearsBelow && typed < kFirstShortYearOf1900s)
    return static_cast<std::uint16_t>(typed + k2000);
  return static_cast<std::uint16_t>(typed + k1900);
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Whether 1-based `position` lies within the text and holds `a` or `b`.
bool SeparatorAt(std::string_view text, int position, char a, char b) {
  if (position < 1 || static_cast<std::size_t>(position) > text.size()) return false;
  const char c = text[static_cast<std::size_t>(position) - 1];
  return c == a || c == b;
}

}  // namespace

std::uint16_t ReadNumber(std::string_view text, int& position) {
  const auto within = [&] {
    return position >= 1 && static_cast<std::size_t>(position) <= text.size();
  };
  const auto at = [&] { return text[static_cast<std::size_t>(position) - 1]; };
  if (!within() || !IsDigit(at())) {
    position = 0;
    return 0;
  }
  std::uint16_t value = 0;
  while (within() && IsDigit(at())) {
    value = static_cast<std::uint16_t>(value * kDecimalBase + (at() - '0'));
    ++position;
  }
  return value;
}

ParsedTime ParseTime(std::string_view text) {
  ParsedTime time;
  int position = 1;
  time.hour = ReadNumber(text, position);
  if (position == 0 || !SeparatorAt(text, position, ':', ':')) return time;
  ++position;
  time.minute = ReadNumber(text, position);
  time.well_formed = position != 0;
  return time;
}

ParsedDate ParseDate(std::string_view text) {
  ParsedDate date;
  int position = 1;
  date.day = ReadNumber(text, position);
  if (position == 0 || !SeparatorAt(text, position, '-', '/')) return date;
  ++position;
  date.month = ReadNumber(text, position);
  if (position == 0 || !SeparatorAt(text, position, '-', '/')) return date;
  ++position;
  date.year = ReadNumber(text, position);
  if (position == 0) return date;
  date.year = FullYear(date.year);
  date.well_formed = true;
  return date;
}

}  // namespace orvex
