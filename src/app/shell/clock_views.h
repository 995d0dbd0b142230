// The clock in the bottom row: the date over the right end of the status
// line and the time over the right part of the date. Each view caches what
// it shows and redraws only when the DOS clock has moved on (the time every
// second, the date when it changes); the application's idle hook calls
// Update.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/shell/date_arithmetic.h"
#include "platform/tv/view.h"

namespace orvex {

class ClockFieldView : public tv::View {
 public:
  explicit ClockFieldView(const tv::Rect& bounds);

  // Blanks over the view's width and the text from its left edge, in the
  // owner's colour 2 (that of the status line).
  void Draw() override;
  // The cached values as the view's text.
  virtual std::string FormatText() = 0;
  // Reads the clock and redraws when the view is behind.
  virtual void Update() = 0;

  const std::string& text() const { return text_; }

 protected:
  static constexpr std::size_t kMaxText = 12;
  void SetText(std::string text);

  // Seconds between refreshes of the time.
  std::uint8_t refresh_interval = 1;
  // What is shown; all 0xFFFF at first, so that the first Update draws.
  DateTime cache;

 private:
  std::string text_;
};

// "hh:mm:ss", with leading zeros.
class TimeView : public ClockFieldView {
 public:
  using ClockFieldView::ClockFieldView;
  std::string FormatText() override;
  void Update() override;
};

// The day in two places with a leading blank, the month's name and the
// year: " 5 Jan 2027".
class DateView : public ClockFieldView {
 public:
  using ClockFieldView::ClockFieldView;
  std::string FormatText() override;
  void Update() override;
  virtual std::string_view MonthName(std::uint16_t month);
};

// "Jan" .. "Dec" for months 1 to 12; empty for any other.
std::string_view MonthAbbreviation(std::uint16_t month);

}  // namespace orvex
