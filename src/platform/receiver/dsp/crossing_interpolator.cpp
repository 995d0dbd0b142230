#include "platform/receiver/dsp/crossing_interpolator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvex::receiver {
namespace {

double WindowedSinc(double u) {
  const double a = CrossingInterpolator::kHalfWidth;
  if (std::fabs(u) >= a) return 0;
  if (u == 0) return 1;
  const double pu = std::numbers::pi * u;
  return std::sin(pu) / pu * 0.5 * (1 + std::cos(pu / a));
}

}  // namespace

CrossingInterpolator::CrossingInterpolator() {
  const double fractions[kRows] = {1.0 / 3, 0.5, 2.0 / 3};
  for (int r = 0; r < kRows; ++r) {
    // Tap j weighs sample index - kHalfWidth + j; the point lies at
    // index - 1 + fraction.
    double row[kTaps];
    double sum = 0;
    for (int j = 0; j < kTaps; ++j) {
      row[j] = WindowedSinc(fractions[r] + (kHalfWidth - 1 - j));
      sum += row[j];
    }
    for (int j = 0; j < kTaps; ++j)
      table_[static_cast<std::size_t>(r * kTaps + j)] = static_cast<float>(row[j] / sum);
  }
}

float CrossingInterpolator::Evaluate(const float* samples, Row row) const {
  const float* taps = &table_[static_cast<std::size_t>(row * kTaps)];
  // Four running sums side by side: one vector operation per four taps
  // instead of a chain of dependent additions.
  float sums[kLanes] = {};
  for (int j = 0; j < kTaps; j += kLanes)
    for (int lane = 0; lane < kLanes; ++lane)
      sums[lane] += taps[j + lane] * samples[j + lane];
  return (sums[0] + sums[1]) + (sums[2] + sums[3]);
}

float CrossingInterpolator::Midpoint(const SampleWindow& window, std::int64_t index) const {
  return Evaluate(window.From(index - kHalfWidth), kHalf);
}

double CrossingInterpolator::Locate(const SampleWindow& window, std::int64_t index) const {
  const float* samples = window.From(index - kHalfWidth);
  // The signal at 0, 1, 2 and 3 thirds of the interval, signed so that it
  // rises through zero.
  const float before = window.At(index - 1);
  const float after = window.At(index);
  const float sign = after > before ? 1.0f : -1.0f;
  const float y[4] = {sign * before, sign * Evaluate(samples, kOneThird),
                      sign * Evaluate(samples, kTwoThirds), sign * after};
  // The last third in which the values rise through zero (noise between the
  // samples can make more than one), and a straight line across it.
  int third = 0;
  if (y[1] <= 0 && y[2] > 0) third = 1;
  if (y[2] <= 0 && y[3] > 0) third = 2;
  if (!(y[third] <= 0 && y[third + 1] > 0)) third = y[1] <= 0 ? (y[2] <= 0 ? 2 : 1) : 0;
  const float rise = y[third + 1] - y[third];
  const float within = rise > 0 ? std::clamp(-y[third] / rise, 0.0f, 1.0f) : 0.5f;
  return static_cast<double>(index - 1) + (static_cast<float>(third) + within) / 3;
}

}  // namespace orvex::receiver
