/*
 * Turns the text of a time line and a date line into 16-bit words and back, and sets both up in a
 * dialog. Keys are filtered before the base class sees them; Valid parses the text when the dialog
 * is to close, and GetData parses it afresh to fill the record. The time line is inserted before
 * the date line because the dialog's data follows that order: four bytes of time, then six of
 * date, as in TimeDateRecord.
 */
#include "app/dialogs/time_date_dialog.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "app/dialogs/time_date_parse.h"
#include "platform/tv/button.h"
#include "platform/tv/label.h"

namespace orvex {
namespace {

// Hour and minute must stay below their limits; the last day and month are themselves allowed.
constexpr std::uint16_t kHoursPerDay = 24;
constexpr std::uint16_t kMinutesPerHour = 60;
constexpr std::uint16_t kLastDay = 31;
constexpr std::uint16_t kLastMonth = 12;
// Characters below this are control characters: the editing and cursor
// keys, whose character code is 0, among them.
constexpr std::uint8_t kFirstPrintable = 32;

// The record's 16-bit fields, in the machine's (little-endian) order.
void PutWords(std::span<std::byte> rec, std::initializer_list<std::uint16_t> words) {
  // The span needs two bytes for each word: 14:30 puts 14 at byte 0 and 30 at byte 2.
  std::size_t at = 0;
  for (const std::uint16_t word : words) {
    std::memcpy(rec.data() + at, &word, sizeof word);
    at += sizeof word;
  }
}

std::uint16_t WordAt(std::span<const std::byte> rec, std::size_t index) {
  std::uint16_t word = 0;
  // The index counts words, not bytes, so the year at index 2 comes from bytes 4 and 5.
  std::memcpy(&word, rec.data() + index * sizeof word, sizeof word);
  return word;
}

// Whether a key press may reach the line: control keys, digits and `extra`.
bool Typeable(const tv::Event& event, char extra) {
  const std::uint8_t c = event.keyDown.charCode();
  return c < kFirstPrintable || (c >= '0' && c <= '9') || c == static_cast<std::uint8_t>(extra);
}

}  // namespace

std::size_t TimeInputLine::DataSize() {
  // Must match what GetData writes, as the dialog steps through its record by these sizes.
  return 2 * sizeof(std::uint16_t);
}

void TimeInputLine::GetData(std::span<std::byte> rec) {
  // Text that does not parse still yields words: "12" gives hour 12 and minute 0, so only Valid
  // tells whether they mean anything.
  const ParsedTime time = ParseTime(data);
  PutWords(rec, {time.hour, time.minute});
}

void TimeInputLine::HandleEvent(tv::Event& event) {
  // Enter, Esc and Tab have codes below 32, so they pass and still work the dialog.
  if (event.what == tv::evKeyDown && !Typeable(event, ':')) {
    ClearEvent(event);
    return;
  }
  InputLine::HandleEvent(event);
}

void TimeInputLine::SetData(std::span<const std::byte> rec) {
  // Holds even the longest pair of words, "65535:65535", with its closing null.
  char text[16];
  std::snprintf(text, sizeof text, "%02u:%02u", WordAt(rec, 0), WordAt(rec, 1));
  SetText(text);
}

bool TimeInputLine::Valid(tv::Command command) {
  // Asked of a new dialog, whose empty line would otherwise fail.
  if (command == tv::cmValid) return true;
  const ParsedTime time = ParseTime(data);
  return time.well_formed && time.hour < kHoursPerDay && time.minute < kMinutesPerHour;
}

std::size_t DateInputLine::DataSize() {
  return 3 * sizeof(std::uint16_t);
}

void DateInputLine::GetData(std::span<std::byte> rec) {
  const ParsedDate date = ParseDate(data);
  PutWords(rec, {date.day, date.month, date.year});
}

void DateInputLine::HandleEvent(tv::Event& event) {
  if (event.what == tv::evKeyDown && !Typeable(event, '-')) {
    ClearEvent(event);
    return;
  }
  InputLine::HandleEvent(event);
}

void DateInputLine::SetData(std::span<const std::byte> rec) {
  char text[24];
  std::snprintf(text, sizeof text, "%02u-%02u-%u", WordAt(rec, 0), WordAt(rec, 1), WordAt(rec, 2));
  SetText(text);
}

bool DateInputLine::Valid(tv::Command command) {
  if (command == tv::cmValid) return true;
  const ParsedDate date = ParseDate(data);
  // 31-2-94 passes here, since the day is not held against the month.
  return date.well_formed && date.day >= 1 && date.day <= kLastDay && date.month >= 1 &&
         date.month <= kLastMonth;
}

TimeDateDialog::TimeDateDialog(const tv::Rect& bounds, std::string_view title_text,
                               tv::HelpCtx help_base)
    : Dialog(bounds, title_text) {
  auto* time = Insert(std::make_unique<TimeInputLine>(tv::Rect(4, 3, 14, 4)));
  time->help_ctx = help_base;
  Insert(std::make_unique<tv::Label>(tv::Rect(4, 2, 14, 3), "~T~ime", time));
  auto* date = Insert(std::make_unique<DateInputLine>(tv::Rect(15, 3, 25, 4)));
  date->help_ctx = help_base + 1;
  Insert(std::make_unique<tv::Label>(tv::Rect(15, 2, 25, 3), "~D~ate (UK)", date));
  Insert(std::make_unique<tv::Button>(tv::Rect(4, 5, 14, 7), "O~k~", tv::cmOK, tv::bfDefault))
      ->help_ctx = help_base + 2;
  Insert(std::make_unique<tv::Button>(tv::Rect(15, 5, 25, 7), "Cancel", tv::cmCancel, tv::bfNormal))
      ->help_ctx = help_base + 3;
  // Comes last, when all the controls that can take the focus are in place.
  FocusNext();
}

}  // namespace orvex
