/*
 * Shows the date and time as two text fields fed from the DOS clock. Update compares the clock
 * with the cache and returns early when nothing has moved; otherwise it fills the cache, formats
 * the text from it and redraws. That order matters, since FormatText reads the cache and Draw the
 * stored text.
 */
#include "app/shell/clock_views.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "platform/dos/dos_clock.h"
#include "platform/tv/draw_buffer.h"

namespace orvex {
namespace {

constexpr std::uint16_t kUnknown = 0xFFFF;
// The owner's colour of normal menu text, which the status line shows.
constexpr std::uint8_t kClockColour = 2;

constexpr std::array<std::string_view, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

std::string_view MonthAbbreviation(std::uint16_t month) {
  if (month < 1 || month > kMonthNames.size()) return {};
  return kMonthNames[month - 1u];
}

ClockFieldView::ClockFieldView(const tv::Rect& bounds)
    : View(bounds), cache{kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown} {}

void ClockFieldView::Draw() {
  const tv::Attr colour = MapColor(kClockColour);
  tv::DrawBuffer b;
  // Blanks go first, so that a shorter text leaves nothing of the longer one behind.
  b.MoveChar(0, ' ', colour, size.x);
  b.MoveStr(0, text_, colour, size.x);
  WriteLine(0, 0, size.x, 1, b);
}

void ClockFieldView::SetText(std::string text) {
  if (text.size() > kMaxText) text.resize(kMaxText);
  text_ = std::move(text);
}

std::string TimeView::FormatText() {
  char text[kMaxText + 1];
  // The remainders hold each field to two digits, so the text is eight characters at most.
  std::snprintf(text, sizeof text, "%02u:%02u:%02u", cache.hour % 100u, cache.minute % 100u,
                cache.second % 100u);
  return text;
}

void TimeView::Update() {
  const dos::DosTime now = dos::GetTime();
  // The absolute value catches the wrap from 59 to 0, and the first call too: 0xFFFF lies far from
  // any second.
  if (std::abs(static_cast<int>(now.second) - static_cast<int>(cache.second)) < refresh_interval)
    return;
  cache.hour = now.hour;
  cache.minute = now.minute;
  cache.second = now.second;
  SetText(FormatText());
  DrawView();
}

std::string DateView::FormatText() {
  char text[kMaxText + 1];
  // Copied to a string because %s needs a terminating zero, which a string_view does not promise.
  const std::string month(MonthName(cache.month));
  std::snprintf(text, sizeof text, "%2u %s %4u", cache.day % 100u, month.c_str(),
                cache.year % 10000u);
  return text;
}

void DateView::Update() {
  const dos::DosDate now = dos::GetDate();
  // The whole date is compared, not the day alone: a clock set to the same
  // day of another month or year shows the new date at once.
  if (now.day == cache.day && now.month == cache.month && now.year == cache.year) return;
  cache.year = now.year;
  cache.month = now.month;
  cache.day = now.day;
  SetText(FormatText());
  DrawView();
}

std::string_view DateView::MonthName(std::uint16_t month) {
  return MonthAbbreviation(month);
}

}  // namespace orvex
