// Where between two samples the audio crossed zero. A straight line through
// the two samples is off by several per cent of a period when a tone has only
// a few samples per cycle (2300 Hz at 8000 Hz sampling), which would show as
// grey noise in the picture. The signal is band-limited, so its value between
// samples is known from the samples around it: a Hann-windowed sinc
// interpolation gives it at a third and two thirds of the way, and a straight
// line across the third that holds the sign change is then within 0.3% of a
// half period of the true crossing for 2300 Hz at 7119 Hz sampling (0.05% at
// 11025 Hz). Searching further (a cubic, Newton steps) gained less than a
// timer tick and cost most of the squarer's time.
#pragma once

#include <array>
#include <cstdint>

namespace orvex::receiver {

// A run of consecutive samples in memory, addressed by absolute sample index.
struct SampleWindow {
  const float* data = nullptr;
  std::int64_t first_index = 0;  // index of data[0]
  std::int64_t end_index = 0;    // one past the last
  float At(std::int64_t index) const { return data[index - first_index]; }
  const float* From(std::int64_t index) const { return data + (index - first_index); }
  bool Holds(std::int64_t first, std::int64_t last) const {
    return first >= first_index && last < end_index;
  }
};

class CrossingInterpolator {
 public:
  // Taps on each side of the point looked at.
  static constexpr int kHalfWidth = 6;

  CrossingInterpolator();
  // Whether the window holds the samples the two calls below need.
  static bool Reaches(const SampleWindow& window, std::int64_t index) {
    return window.Holds(index - kHalfWidth, index + kHalfWidth - 1);
  }
  // The zero crossing between samples `index - 1` and `index` (whose signs
  // differ, or the first is 0) as a fractional sample index.
  double Locate(const SampleWindow& window, std::int64_t index) const;
  // The signal half way between samples `index - 1` and `index`.
  float Midpoint(const SampleWindow& window, std::int64_t index) const;

 private:
  static constexpr int kTaps = 2 * kHalfWidth;
  static constexpr int kLanes = 4;
  static_assert(kTaps % kLanes == 0);
  enum Row { kOneThird, kHalf, kTwoThirds, kRows };
  float Evaluate(const float* samples, Row row) const;

  std::array<float, kRows * kTaps> table_{};
};

}  // namespace orvex::receiver
