// The timer clock setting that makes a transmission's lines straight: the
// receiver's line lasts ClockFrequency * 60 / LinesPerMinute of its timer
// ticks, so the clock that gives a measured line period is that period in
// ticks, taken per line rate. The resampler keeps the ticks per sample as a
// whole step and a fraction in 1/256, which rounds the clock down; the
// setting is chosen in the middle of the 1/256 step nearest the period.
#pragma once

#include <cstdint>
#include <optional>

namespace orvex {

// The hardware dialog's accepted clock range (exclusive bounds).
inline constexpr std::int32_t kLowestClockHz = 1000000;
inline constexpr std::int32_t kHighestClockHz = 1500000;

// The clock for lines of `line_seconds` received at `lines_per_minute`;
// empty when it lies outside the accepted range.
std::optional<std::int32_t> StraightClock(double line_seconds, std::uint16_t lines_per_minute);

}  // namespace orvex
