#include "platform/receiver/dsp/complex_low_pass.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvex::receiver {
namespace {

// The complex pole pair of a third-order Butterworth filter.
constexpr double kPairQ = 1.0;
// A corner at or beyond half the sample rate has no meaning; it is kept
// below it.
constexpr double kHighestCornerOfRate = 0.45;

}  // namespace

ComplexLowPass::ComplexLowPass(double corner_hz, double sample_rate_hz) {
  corner_hz = std::min(corner_hz, kHighestCornerOfRate * sample_rate_hz);
  // The real pole: s + 1 with the corner prewarped.
  const double k = std::tan(std::numbers::pi * corner_hz / sample_rate_hz);
  FirstOrder first;
  first.b0 = static_cast<float>(k / (k + 1));
  first.a1 = static_cast<float>((k - 1) / (k + 1));
  // The pair: s^2 + s / Q + 1.
  const double w0 = 2 * std::numbers::pi * corner_hz / sample_rate_hz;
  const double alpha = std::sin(w0) / (2 * kPairQ);
  const double a0 = 1 + alpha;
  SecondOrder second;
  second.b0 = static_cast<float>((1 - std::cos(w0)) / 2 / a0);
  second.a1 = static_cast<float>(-2 * std::cos(w0) / a0);
  second.a2 = static_cast<float>((1 - alpha) / a0);
  i_ = {first, second};
  q_ = {first, second};
}

void ComplexLowPass::Process(std::span<IqSample> samples) {
  // The two parts side by side: each is a chain of dependent arithmetic,
  // and together they overlap.
  Part i = i_;
  Part q = q_;
  for (IqSample& s : samples) {
    s.i = i.second.Step(i.first.Step(s.i));
    s.q = q.second.Step(q.first.Step(s.q));
  }
  i_ = i;
  q_ = q;
}

void ComplexLowPass::Reset() {
  for (Part* part : {&i_, &q_}) {
    part->first.x1 = part->first.y1 = 0;
    part->second.z1 = part->second.z2 = 0;
  }
}

}  // namespace orvex::receiver
