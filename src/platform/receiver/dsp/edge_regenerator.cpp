#include "platform/receiver/dsp/edge_regenerator.h"

#include <algorithm>

namespace orvex::receiver {

EdgeRegenerator::EdgeRegenerator(const RegeneratorParams& params)
    : params_(params), cycles_per_hz_(1 / params.sample_rate_hz) {}

void EdgeRegenerator::Process(std::span<const float> frequency_hz,
                              std::vector<SquaredEdge>& edges) {
  double phase = phase_;
  double boundary = boundary_;
  const auto decimation = static_cast<double>(params_.decimation);
  for (const float hz : frequency_hz) {
    const double index = static_cast<double>(values_++);
    if (hz == 0) continue;
    // The value holds from its own time to the next one's.
    const double step = hz * cycles_per_hz_;
    double next = phase + step;
    // Every half-cycle boundary the oscillator passes.
    while (next >= boundary) {
      const double at = index + (boundary - phase) / step;
      const double position = params_.first_position + at * decimation;
      edges.push_back({std::max(position, 0.0), boundary == kHalfCycle});
      if (boundary == 1.0) {
        next -= 1.0;
        phase -= 1.0;
        boundary = kHalfCycle;
      } else {
        boundary = 1.0;
      }
    }
    phase = std::max(next, boundary - 1.0);
  }
  phase_ = phase;
  boundary_ = boundary;
}

void EdgeRegenerator::Reset() {
  phase_ = 0;
  boundary_ = kHalfCycle;
  values_ = 0;
}

}  // namespace orvex::receiver
