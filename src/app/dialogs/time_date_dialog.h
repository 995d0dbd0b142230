// The clock dialog: a time line ("hh:mm") and a date line (day, month and
// year, in the British order) with their labels, "O~k~" (the default) and
// "Cancel". Set clock uses it with the title "Set clock" and the help base
// 1050; the schedule's Insert with "Insert" and 1200. The help contexts
// follow on from the base: time line, date line, OK, Cancel.
//
// Its data is a TimeDateRecord. Both lines start empty; a line that does not
// hold a proper time or date keeps the dialog open on OK, without a word.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/tv/dialog.h"
#include "platform/tv/input_line.h"

namespace orvex {

struct TimeDateRecord {
  std::uint16_t hour = 0;
  std::uint16_t minute = 0;
  std::uint16_t day = 0;
  std::uint16_t month = 0;
  std::uint16_t year = 0;  // the full year (1994)
};
static_assert(sizeof(TimeDateRecord) == 10);

// Takes only control keys (the editing and cursor keys), digits and ":";
// any other key is swallowed.
class TimeInputLine : public tv::InputLine {
 public:
  static constexpr int kMaxLength = 5;
  explicit TimeInputLine(const tv::Rect& bounds) : InputLine(bounds, kMaxLength) {}

  std::size_t DataSize() override;
  // Hour and minute, as the text parses (also when it does not).
  void GetData(std::span<std::byte> rec) override;
  void HandleEvent(tv::Event& event) override;
  // "hh:mm" with leading zeros, all selected.
  void SetData(std::span<const std::byte> rec) override;
  // Always for cmValid; otherwise a proper time, hour below 24, minute
  // below 60.
  bool Valid(tv::Command command) override;
};

// Takes only control keys, digits and "-" ("/" parses but cannot be typed).
class DateInputLine : public tv::InputLine {
 public:
  static constexpr int kMaxLength = 10;
  explicit DateInputLine(const tv::Rect& bounds) : InputLine(bounds, kMaxLength) {}

  std::size_t DataSize() override;
  // Day, month and year, as the text parses.
  void GetData(std::span<std::byte> rec) override;
  void HandleEvent(tv::Event& event) override;
  // "dd-mm-" and the year in as many digits as it has, all selected.
  void SetData(std::span<const std::byte> rec) override;
  // Always for cmValid; otherwise a proper date, day 1 to 31, month 1 to
  // 12. The year is not looked at, nor the day against the month.
  bool Valid(tv::Command command) override;
};

class TimeDateDialog : public tv::Dialog {
 public:
  TimeDateDialog(const tv::Rect& bounds, std::string_view title_text, tv::HelpCtx help_base);
};

}  // namespace orvex
