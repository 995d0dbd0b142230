// Where between two samples the audio crossed zero. A straight line through
// the two samples is off by several per cent of a period when a tone has only
// a few samples per cycle (2300 Hz at 8000 Hz sampling), which would show as
// grey noise in the picture. The signal is band-limited, so its value between
// samples is known from the samples around it: this evaluates a Hann-windowed
// sinc interpolation on a grid of 1/256 sample, closes in on the sign change
// with secant steps, and finishes with a straight line across the last grid
// step.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace orvex::receiver {

// The most recent samples, by absolute sample index.
class SampleHistory {
 public:
  static constexpr std::int64_t kSize = 64;
  void Put(std::int64_t index, float value) {
    values_[static_cast<std::size_t>(index & (kSize - 1))] = value;
  }
  float At(std::int64_t index) const {
    return values_[static_cast<std::size_t>(index & (kSize - 1))];
  }

 private:
  std::array<float, kSize> values_{};
};

class CrossingInterpolator {
 public:
  // Taps on each side of the point looked at.
  static constexpr int kHalfWidth = 6;
  static constexpr int kPhases = 256;

  CrossingInterpolator();
  // The zero crossing between samples `index - 1` and `index` (whose signs
  // differ, or the first is 0) as a fractional sample index. Needs samples
  // index - kHalfWidth .. index + kHalfWidth - 1 in the history.
  double Locate(const SampleHistory& history, std::int64_t index) const;
  // The interpolated signal at index - 1 + phase / kPhases (0 <= phase <
  // kPhases), with the same samples in the history.
  float Evaluate(const SampleHistory& history, std::int64_t index, int phase) const;

 private:
  std::vector<float> table_;  // kPhases rows of 2 * kHalfWidth taps
};

}  // namespace orvex::receiver
