/*
 * Turns edge times into an even grid of readings. Each counted edge closes a period, and the cells
 * not yet filled up to its time take the frequency constant div that period. Edges must come in
 * time order: AddEdge grows the grid at its end, while Forget drops cells from its front.
 */
#include "decode/reading_track.h"

#include <algorithm>
#include <cmath>

#include "capture/sample_stream.h"

namespace orvex {
namespace {

constexpr std::int64_t kLongestPeriod = 65535;

}  // namespace

ReadingTrack::ReadingTrack(double sample_rate_hz, bool both_edges)
    : both_edges_(both_edges),
      frequency_constant_(both_edges ? kHalfPeriodConstant : kFullPeriodConstant),
      ticks_per_sample_(kReadTicksPerSecond / sample_rate_hz),
      cells_per_sample_(kTrackRateHz / sample_rate_hz) {}

void ReadingTrack::AddEdge(double sample_position, bool high) {
  if (!both_edges_ && !high) return;
  const auto tick = static_cast<std::int64_t>(sample_position * ticks_per_sample_);
  // Cells up to this edge's time show the period that ends here.
  const auto end_cell = static_cast<std::size_t>(sample_position * cells_per_sample_);
  std::uint16_t reading = 0;
  if (have_edge_) {
    const std::int64_t period = tick - last_tick_;
    // A period out of range leaves 0, yet its edge still starts the next period.
    if (period >= kShortestPeriod && period <= kLongestPeriod)
      reading =
          static_cast<std::uint16_t>(frequency_constant_ / static_cast<std::uint32_t>(period));
  }
  // With 10 cells forgotten and 20 held, an edge at stream cell 40 grows the vector to 30.
  if (end_cell > forgotten_ + cells_.size()) cells_.resize(end_cell - forgotten_, reading);
  have_edge_ = true;
  last_tick_ = tick;
}

void ReadingTrack::Forget(std::size_t count) {
  count = std::min(count, cells_.size());
  cells_.erase(cells_.begin(), cells_.begin() + static_cast<std::ptrdiff_t>(count));
  forgotten_ += count;
}

}  // namespace orvex
