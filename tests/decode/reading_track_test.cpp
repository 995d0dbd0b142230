#include "decode/reading_track.h"

#include <gtest/gtest.h>

#include <vector>

#include "capture/sample_stream.h"

namespace orvex {
namespace {

// Edges of a steady tone: rising at every period, falling half-way.
void AddTone(ReadingTrack& track, double tone_hz, double rate_hz, double seconds,
             double from_s = 0) {
  for (double t = from_s; t < from_s + seconds; t += 1 / tone_hz) {
    track.AddEdge(t * rate_hz, true);
    track.AddEdge((t + 0.5 / tone_hz) * rate_hz, false);
  }
}

// The reading of one period of `tone_hz`, as the receiver's integer
// division gives it for the two whole tick counts around the period.
std::pair<std::uint16_t, std::uint16_t> Quotients(std::uint32_t constant, double period_s) {
  const auto ticks = static_cast<std::uint32_t>(period_s * kReadTicksPerSecond);
  return {static_cast<std::uint16_t>(constant / (ticks + 1)),
          static_cast<std::uint16_t>(constant / ticks)};
}

TEST(ReadingTrack, EachCellReadsThePeriodRunningAtItsTime) {
  struct Case {
    bool both_edges;
    std::uint32_t constant;
    double period_s;  // of what the receiver times
  };
  for (const Case c : {Case{false, kFullPeriodConstant, 1 / 2000.0},
                       Case{true, kHalfPeriodConstant, 0.5 / 2000.0}}) {
    ReadingTrack track(8000, c.both_edges);
    AddTone(track, 2000, 8000, 1, 0.01);
    const auto [low, high] = Quotients(c.constant, c.period_s);
    const std::vector<std::uint16_t>& cells = track.cells();
    ASSERT_GE(cells.size(), 4030u);
    // Cells before the first counted edge read nothing.
    EXPECT_EQ(cells[39], 0);
    for (std::size_t i = 40; i < cells.size(); ++i)
      ASSERT_TRUE(cells[i] == low || cells[i] == high) << i << ": " << cells[i];
  }
}

TEST(ReadingTrack, ALongGapReadsAsNoSignal) {
  ReadingTrack track(11025, false);
  AddTone(track, 1500, 11025, 0.5);
  AddTone(track, 1500, 11025, 0.5, 0.6);  // 100 ms without an edge
  const std::vector<std::uint16_t>& cells = track.cells();
  ASSERT_GT(cells.size(), 4000u);
  EXPECT_EQ(cells[2200], 0);  // 0.55 s, inside the gap
  EXPECT_NEAR(cells[3000], 1496, 3);
}

}  // namespace
}  // namespace orvex
