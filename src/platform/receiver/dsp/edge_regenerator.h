// Clean edges from a frequency: an oscillator whose frequency follows the
// values, integrated to phase, rises at every half cycle and falls at every
// whole one, each edge at its exact time between the values. The receiver
// then times one steady period per cycle (rising edges) or half period
// (every edge) of what the frequency said, with none of the noise that zero
// crossings of the audio carry. A value of 0 (no signal) stops the
// oscillator: no edges come while it lasts. A negative value turns it back,
// as the audio's phase slips back through a fading null: no edge comes
// until it has made up the way again, at most a whole cycle (the audio's
// zero crossings can lose no more than that in one null).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/receiver/dsp/edge_comparator.h"

namespace orvex::receiver {

struct RegeneratorParams {
  double sample_rate_hz = 8000;  // of the frequency values
  // Input samples per value, and where the first value lies in the input
  // (a negative offset takes back the delay of the stages before).
  int decimation = 1;
  double first_position = 0;
};

class EdgeRegenerator {
 public:
  explicit EdgeRegenerator(const RegeneratorParams& params);
  // Takes the next frequencies (Hz) and appends the edges they make, with
  // their positions in input samples.
  void Process(std::span<const float> frequency_hz, std::vector<SquaredEdge>& edges);
  void Reset();

 private:
  static constexpr double kHalfCycle = 0.5;

  RegeneratorParams params_;
  double cycles_per_hz_;
  double phase_ = 0;              // cycles: low below the first half-cycle, as DSR starts
  double boundary_ = kHalfCycle;  // the next edge's phase, half a cycle or a whole one
  std::int64_t values_ = 0;
};

}  // namespace orvex::receiver
