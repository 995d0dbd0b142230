#include "platform/receiver/edge_preserving_smoother.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orvex::receiver {
namespace {

// A value within this many typical changes of the centre belongs to the
// same area of the picture. Measured on the test transmitter at 10 dB and
// on an off-air chart: 3 left noise in, 8 began to lighten thin lines.
constexpr float kToleranceOfChange = 5;
// Below this the tolerance would average nothing even on a clean signal.
constexpr float kNarrowestToleranceHz = 30;
// The typical change is followed over some hundreds of values (tens of ms);
// a change beyond a few times it is a step of the picture and counts as
// only that much.
constexpr float kChangeFollowing = 1.0f / 500;
constexpr float kLargestCountedChange = 3;
constexpr float kFirstChangeHz = 50;
// Independent sums over lanes let the additions of a window overlap.
constexpr std::size_t kLanes = 4;

}  // namespace

EdgePreservingSmoother::EdgePreservingSmoother(const SmootherParams& params)
    : window_(std::max(params.window_samples | 1, 3)),
      widest_tolerance_hz_(std::max(params.widest_tolerance_hz, kNarrowestToleranceHz)),
      change_hz_(kFirstChangeHz) {
  Reset();
}

void EdgePreservingSmoother::Reset() {
  buffer_.assign(static_cast<std::size_t>(window_ - 1), 0.0f);
  change_hz_ = kFirstChangeHz;
}

void EdgePreservingSmoother::Process(std::span<const float> in, std::span<float> out) {
  const auto kept = static_cast<std::size_t>(window_ - 1);
  buffer_.resize(kept + in.size());
  std::copy(in.begin(), in.end(), buffer_.begin() + static_cast<std::ptrdiff_t>(kept));
  const auto window = static_cast<std::size_t>(window_);
  const std::size_t centre = window / 2;
  float change = change_hz_;
  for (std::size_t k = 0; k < in.size(); ++k) {
    const float* values = buffer_.data() + k;
    const float value = values[centre];
    const float before = values[centre - 1];
    if (value > 0 && before > 0)
      change += kChangeFollowing *
                (std::min(std::fabs(value - before), kLargestCountedChange * change) - change);
    const float tolerance =
        std::clamp(kToleranceOfChange * change, kNarrowestToleranceHz, widest_tolerance_hz_);
    std::array<float, kLanes> sum{};
    std::array<float, kLanes> count{};
    std::size_t j = 0;
    for (; j + kLanes <= window; j += kLanes) {
      for (std::size_t lane = 0; lane < kLanes; ++lane) {
        const float v = values[j + lane];
        const bool near = std::fabs(v - value) <= tolerance;
        sum[lane] += near ? v : 0.0f;
        count[lane] += near ? 1.0f : 0.0f;
      }
    }
    for (; j < window; ++j) {
      const bool near = std::fabs(values[j] - value) <= tolerance;
      sum[0] += near ? values[j] : 0.0f;
      count[0] += near ? 1.0f : 0.0f;
    }
    // The centre is always near itself; a 0 (no signal) has only zeros near.
    out[k] = (sum[0] + sum[1] + sum[2] + sum[3]) / (count[0] + count[1] + count[2] + count[3]);
  }
  change_hz_ = change;
  std::copy(buffer_.end() - static_cast<std::ptrdiff_t>(kept), buffer_.end(), buffer_.begin());
  buffer_.resize(kept);
}

}  // namespace orvex::receiver
