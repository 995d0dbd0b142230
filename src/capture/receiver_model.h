// The receiver's numbers, each in one place: the line of 640 samples, the
// dividends that turn an edge period in timer ticks into Hz, the timer rate
// the receiver assumes where it has no clock setting, the rate at which its
// timer really counts during a reception (what makes a transmission's lines
// straight), and the row accumulator that scales received lines onto the
// page's rows.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/pc/pit8253.h"

namespace orvex {

inline constexpr std::uint16_t PixelsPerLine = 640;

// ReadFrequency's dividends: timer ticks of a full period (rising edges
// only) or of a half period (every edge) into Hz.
inline constexpr std::uint32_t kFullPeriodConstant = 1190000;  // 18 * 65536 + 10352
inline constexpr std::uint32_t kHalfPeriodConstant = 595000;   // 9 * 65536 + 5176

// The timer rate the receiver takes in the two places it has no setting
// for: a clock setting of 0 at the receiver's start, and the correction of
// the DOS clock after a reception.
inline constexpr double kReceiverTimerHz = 1193585;

// The timer, reloaded with 65535 during a reception, counts one tick more
// in every period across a reload: the receiver's ticks run this much
// faster than the timer's input clock. A clock setting of this many Hz
// makes a line last exactly its time.
inline constexpr double kReadTicksPerSecond =
    static_cast<double>(pc::pit::kInputHz) * pc::pit::kFullReload / (pc::pit::kFullReload - 1);

// The receiver turns a period of T timer ticks into 1190000 / T Hz, while
// the timer counts 1193182 ticks a second: every frequency reads this much
// of what it is, a little low.
inline constexpr double kFrequencyReading =
    static_cast<double>(kFullPeriodConstant) / static_cast<double>(pc::pit::kInputHz);

// The row accumulator's unit: a line opens a new row when the accumulator,
// advanced by the row increment, passes it.
inline constexpr std::uint16_t kRowAccumulatorUnit = 256;

// round(aspect * 256 / compression_factor): 192, 144, 80 on VGA and 140,
// 105, 58 on EGA for 1:1, 3:4 and 5:12. A compression factor that is not
// positive (settings never derived) counts as 1.
std::uint16_t RowIncrementFor(double aspect, double compression_factor);

// The vertical scaling of a capture, in 16-bit words with an 8-bit
// fraction: every received line adds the row increment; a line that takes
// the accumulator past one unit opens a new page row, and the unit is taken
// off once that line is drawn; any other line is blended into the row
// already there.
struct RowAccumulator {
  std::uint16_t RowIncrement = 0;
  std::uint16_t value = kRowAccumulatorUnit;

  // The next received line: true when it opens a new row.
  bool AddLine() {
    value = static_cast<std::uint16_t>(value + RowIncrement);
    return value > kRowAccumulatorUnit;
  }
  // After the line that opened a row.
  void TakeRow() { value = static_cast<std::uint16_t>(value - kRowAccumulatorUnit); }
};

// The row accumulator's placement of `lines` received lines: for each page
// row opened, the lines that made it (the first opened it, the others were
// blended into it). What a capture draws, for measuring a received picture
// against what was sent.
std::vector<std::vector<int>> RowsOfLines(int lines, std::uint16_t increment);

}  // namespace orvex
