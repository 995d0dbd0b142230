/*
 * Works out the timer clock for a measured line period, going through the ticks per sample in
 * 1/256 steps.
 */
#include "decode/straight_clock.h"

#include <cmath>

#include "capture/receiver_model.h"

namespace orvex {
namespace {

constexpr double kFractionSteps = 256;
constexpr double kSecondsPerMinute = 60;

}  // namespace

std::optional<std::int32_t> StraightClock(double line_seconds, std::uint16_t lines_per_minute) {
  // Negated so that a NaN period is refused too.
  if (!(line_seconds > 0) || lines_per_minute == 0) return std::nullopt;
  const double samples_per_second = PixelsPerLine * lines_per_minute / kSecondsPerMinute;
  const double ticks_per_sample = line_seconds * kReadTicksPerSecond / PixelsPerLine;
  const double steps = std::round(ticks_per_sample * kFractionSteps);
  // For 1000.3 ticks per sample, steps is 256077 and the clock is taken at 256077.5.
  const double clock = std::round((steps + 0.5) * samples_per_second / kFractionSteps);
  if (!(clock > kLowestClockHz && clock < kHighestClockHz)) return std::nullopt;
  return static_cast<std::int32_t>(clock);
}

}  // namespace orvex
