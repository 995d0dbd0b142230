#include "platform/receiver/dsp/edge_preserving_smoother.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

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
constexpr int kSignBit = 31;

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
  const std::size_t n = in.size();
  buffer_.resize(kept + n);
  std::copy(in.begin(), in.end(), buffer_.begin() + static_cast<std::ptrdiff_t>(kept));
  const std::size_t centre = static_cast<std::size_t>(window_ / 2);
  // First the tolerance of every value: the typical change is followed
  // value by value.
  tolerance_.resize(n);
  float change = change_hz_;
  for (std::size_t k = 0; k < n; ++k) {
    const float value = buffer_[k + centre];
    const float before = buffer_[k + centre - 1];
    if (value > 0 && before > 0)
      change += kChangeFollowing *
                (std::min(std::fabs(value - before), kLargestCountedChange * change) - change);
    tolerance_[k] =
        std::clamp(kToleranceOfChange * change, kNarrowestToleranceHz, widest_tolerance_hz_);
  }
  change_hz_ = change;
  // Then the sums, one place of the window at a time over the whole block:
  // each pass is the same simple arithmetic on every value, which the
  // compiler runs several values at once. Whether a value is near is the
  // sign of the room left in the tolerance, taken from its bits: a float
  // comparison would keep the compiler to one value at a time (it may trap).
  sum_.assign(n, 0.0f);
  count_.assign(n, 0.0f);
  float* const sum = sum_.data();
  float* const count = count_.data();
  const float* const tolerance = tolerance_.data();
  const float* const centres = buffer_.data() + centre;
  for (std::size_t place = 0; place < static_cast<std::size_t>(window_); ++place) {
    const float* const values = buffer_.data() + place;
    for (std::size_t k = 0; k < n; ++k) {
      const float room = tolerance[k] - std::fabs(values[k] - centres[k]);
      const auto near = static_cast<float>(1 - (std::bit_cast<std::uint32_t>(room) >> kSignBit));
      sum[k] += near * values[k];
      count[k] += near;
    }
  }
  // The centre is always near itself; a 0 (no signal) has only zeros near.
  for (std::size_t k = 0; k < n; ++k)
    out[k] = sum[k] / count[k];
  std::copy(buffer_.end() - static_cast<std::ptrdiff_t>(kept), buffer_.end(), buffer_.begin());
  buffer_.resize(kept);
}

}  // namespace orvex::receiver
