// The hardware dialog's clock line: the interval timer's input clock in Hz,
// a 32-bit signed number typed in at most 7 characters. Its data is the
// number itself (4 bytes), shown right-aligned. Only a clock near the PC's
// 1193180 Hz may end the dialog: above 1000000 and below 1500000; anything
// else, a stored 0 included, keeps the dialog open until it is corrected
// (Cancel still closes), and a message box says what is taken.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/tv/input_line.h"

namespace orvex {

inline constexpr int kClockFrequencyDigits = 7;
// Exclusive bounds of an accepted clock, in Hz.
inline constexpr std::int32_t kClockFrequencyAbove = 1000000;
inline constexpr std::int32_t kClockFrequencyBelow = 1500000;
inline constexpr std::string_view kClockFrequencyRefusal =
    "\x03The internal clock must be a number of Hz from 1000001 to 1499999.";

class ClockFrequencyLine : public tv::InputLine {
 public:
  explicit ClockFrequencyLine(const tv::Rect& bounds);

  std::size_t DataSize() override;
  // The typed number; text that is no number leaves the field as it was.
  void GetData(std::span<std::byte> rec) override;
  // The number as decimal text, right-aligned in the 7 characters, all
  // selected; a wider number is shown whole.
  void SetData(std::span<const std::byte> rec) override;
  bool Valid(tv::Command command) override;
};

// The number in `text`: leading blanks, an optional sign and decimal digits,
// nothing after them, within 32 bits; nullopt for anything else.
std::optional<std::int32_t> ParseClockFrequency(std::string_view text);

}  // namespace orvex
