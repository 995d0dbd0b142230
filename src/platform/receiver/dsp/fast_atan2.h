// atan2 without the library call, which would cost more than the rest of a
// demodulator's work per sample: the angle is folded into the first octant
// and a polynomial gives it there to within 1e-5 rad (Abramowitz and Stegun
// 4.4.49), a hundredth of a Hz at 8000 samples a second.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvex::receiver {

inline float FastAtan2(float y, float x) {
  const float ax = std::fabs(x);
  const float ay = std::fabs(y);
  const float big = std::max(ax, ay);
  if (big == 0) return 0;
  const float a = std::min(ax, ay) / big;
  const float s = a * a;
  float angle =
      a * (0.9998660f + s * (-0.3302995f + s * (0.1801410f + s * (-0.0851330f + s * 0.0208351f))));
  constexpr float kHalfPi = std::numbers::pi_v<float> / 2;
  constexpr float kPi = std::numbers::pi_v<float>;
  if (ay > ax) angle = kHalfPi - angle;
  if (x < 0) angle = kPi - angle;
  return y < 0 ? -angle : angle;
}

}  // namespace orvex::receiver
