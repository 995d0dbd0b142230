#include "decode/straight_clock.h"

#include <gtest/gtest.h>

#include <cmath>

#include "capture/sample_stream.h"
#include "decode/reading_track.h"

namespace orvex {
namespace {

TEST(StraightClock, GivesTheResamplerTheStepNearestTheLine) {
  struct Case {
    double line_s;
    std::uint16_t lpm;
  };
  for (const Case c : {Case{1.0, 60}, Case{0.5, 120}, Case{0.25, 240}, Case{0.4999888, 120},
                       Case{0.25 * (1 + 50e-6), 240}, Case{1.0 * (1 - 50e-6), 60}}) {
    const std::optional<std::int32_t> clock = StraightClock(c.line_s, c.lpm);
    ASSERT_TRUE(clock) << c.line_s;
    // The resampler's step, as StartReceiver takes it: whole ticks and
    // 1/256 of a tick, rounded down.
    const double samples_per_second = PixelsPerLine * c.lpm / 60.0;
    const double step = std::floor(*clock / samples_per_second * 256) / 256;
    const double wanted = c.line_s * kReadTicksPerSecond / PixelsPerLine;
    EXPECT_LE(std::fabs(step - wanted), 0.5 / 256) << c.line_s << " s at " << c.lpm;
  }
  // The nominal line: the timer's rate with the tick a reload adds.
  EXPECT_NEAR(*StraightClock(0.5, 120), 1193200, 3);
}

TEST(StraightClock, OutsideTheAcceptedRangeIsNone) {
  EXPECT_FALSE(StraightClock(0.4, 120));  // 954560
  EXPECT_FALSE(StraightClock(0.63, 120));
  EXPECT_FALSE(StraightClock(0, 120));
  EXPECT_FALSE(StraightClock(0.5, 0));
}

}  // namespace
}  // namespace orvex
