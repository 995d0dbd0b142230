#include "platform/receiver/crossing_interpolator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvex::receiver {
namespace {

constexpr int kTaps = 2 * CrossingInterpolator::kHalfWidth;
// Secant steps on the grid; two or three are the rule, the bound only keeps a
// pathological sample pattern from looping.
constexpr int kMaxSteps = 8;

double WindowedSinc(double u) {
  const double a = CrossingInterpolator::kHalfWidth;
  if (std::fabs(u) >= a) return 0;
  if (u == 0) return 1;
  const double pu = std::numbers::pi * u;
  return std::sin(pu) / pu * 0.5 * (1 + std::cos(pu / a));
}

}  // namespace

CrossingInterpolator::CrossingInterpolator() : table_(static_cast<std::size_t>(kPhases * kTaps)) {
  for (int phase = 0; phase < kPhases; ++phase) {
    // Tap j weighs sample index - kHalfWidth + j; the point lies at
    // index - 1 + phase / kPhases.
    double sum = 0;
    double row[kTaps];
    for (int j = 0; j < kTaps; ++j) {
      const double u = static_cast<double>(phase) / kPhases + (kHalfWidth - 1 - j);
      row[j] = WindowedSinc(u);
      sum += row[j];
    }
    for (int j = 0; j < kTaps; ++j)
      table_[static_cast<std::size_t>(phase * kTaps + j)] = static_cast<float>(row[j] / sum);
  }
}

float CrossingInterpolator::Evaluate(const SampleHistory& history, std::int64_t index,
                                     int phase) const {
  const float* row = &table_[static_cast<std::size_t>(phase * kTaps)];
  const std::int64_t first = index - kHalfWidth;
  float sum = 0;
  for (int j = 0; j < kTaps; ++j)
    sum += row[j] * history.At(first + j);
  return sum;
}

double CrossingInterpolator::Locate(const SampleHistory& history, std::int64_t index) const {
  // Work on the grid lo..hi (in 1/kPhases of a sample from index - 1), with
  // the sign change always inside; `sign` makes the lower end the non-positive one.
  const float before = history.At(index - 1);
  const float after = history.At(index);
  const float sign = after > before ? 1.0f : -1.0f;
  int lo = 0;
  int hi = kPhases;
  float y_lo = sign * before;
  float y_hi = sign * after;
  for (int step = 0; step < kMaxSteps && hi - lo > 1; ++step) {
    const double estimate = lo + (hi - lo) * y_lo / (y_lo - y_hi);
    const int phase = std::clamp(static_cast<int>(std::lround(estimate)), lo + 1, hi - 1);
    const float y = sign * Evaluate(history, index, phase);
    if (y <= 0) {
      lo = phase;
      y_lo = y;
    } else {
      hi = phase;
      y_hi = y;
    }
  }
  const double fraction = (lo + (hi - lo) * y_lo / (y_lo - y_hi)) / kPhases;
  return static_cast<double>(index - 1) + fraction;
}

}  // namespace orvex::receiver
