// The frequencies the receiver would read from a stretch of squared audio,
// laid on an even grid of kTrackRateHz cells: each cell holds the reading
// of the edge period that runs at its time, as EdgeInterrupt's resampler
// would store it and ReadFrequency would turn it into Hz (FrequencyConstant
// div the period in timer ticks). The look-ahead of a decode measures the
// signal on it, so that what it settles is in the receiver's own numbers.
#pragma once

#include <cstdint>
#include <vector>

#include "capture/receiver_model.h"

namespace orvex {

inline constexpr double kTrackRateHz = 4000;

// Two readings: of black and of white.
struct BlackWhite {
  std::uint16_t black_hz = 0;
  std::uint16_t white_hz = 0;
};

class ReadingTrack {
 public:
  // `both_edges`: every edge is timed (half periods), as with the 50% duty
  // cycle setting; otherwise rising edges only (full periods).
  ReadingTrack(double sample_rate_hz, bool both_edges);

  // The next edge of the squared stream (its position a fractional sample
  // index from the start, rising when `high`); cells up to the last counted
  // edge are filled.
  void AddEdge(double sample_position, bool high);

  // One reading per cell; 0 before the first period and where a period is
  // too long for the timer's 16 bits (no signal).
  const std::vector<std::uint16_t>& cells() const { return cells_; }
  // The readings are this div a period in timer ticks.
  std::uint32_t frequency_constant() const { return frequency_constant_; }
  // Seconds of the stream at a (fractional) cell index.
  static double CellSeconds(double cell) { return cell / kTrackRateHz; }

  // Forgets the first `count` cells (a live track that has waited long);
  // cells() then begins at the stream's cell forgotten().
  void Forget(std::size_t count);
  std::size_t forgotten() const { return forgotten_; }

 private:
  bool both_edges_;
  std::uint32_t frequency_constant_;
  double ticks_per_sample_;
  double cells_per_sample_;
  std::vector<std::uint16_t> cells_;
  std::size_t forgotten_ = 0;
  bool have_edge_ = false;
  std::int64_t last_tick_ = 0;  // timer ticks at the last counted edge
};

}  // namespace orvex
