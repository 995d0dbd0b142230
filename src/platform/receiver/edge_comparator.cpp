#include "platform/receiver/edge_comparator.h"

#include <algorithm>
#include <cmath>

namespace orvex::receiver {
namespace {

// Threshold as a fraction of the mean absolute level (for a sine, 0.15 of the
// mean absolute value is about 0.1 of the peak). Off-air audio dips in level
// within a line; a higher threshold then loses whole cycles, a lower one lets
// in-band noise through.
constexpr float kThresholdOfLevel = 0.15f;
// Below about -50 dBFS an input is taken as idle: no edges.
constexpr float kThresholdFloor = 0.003f;
// Time constant of the level follower: short against fading, long against a
// cycle of the lowest tone.
constexpr double kLevelTimeConstantS = 0.010;

}  // namespace

EdgeComparator::EdgeComparator(double sample_rate_hz)
    : level_coefficient_(
          static_cast<float>(1.0 - std::exp(-1.0 / (kLevelTimeConstantS * sample_rate_hz)))) {}

void EdgeComparator::Reset() {
  history_ = SampleHistory{};
  level_ = 0;
  previous_ = 0;
  high_ = false;
  crossing_index_ = -1;
  crossing_line_ = 0;
  received_ = 0;
}

void EdgeComparator::Process(std::span<const float> samples, std::vector<SquaredEdge>& edges) {
  for (const float x : samples) {
    history_.Put(received_, x);
    const std::int64_t decided = received_ - kDelaySamples;
    ++received_;
    if (decided >= 0) Decide(decided, edges);
  }
}

void EdgeComparator::Decide(std::int64_t index, std::vector<SquaredEdge>& edges) {
  const float x = history_.At(index);
  level_ += (std::fabs(x) - level_) * level_coefficient_;
  const float threshold = std::max(kThresholdOfLevel * level_, kThresholdFloor);

  const bool rising = previous_ <= 0 && x > 0;
  const bool falling = previous_ >= 0 && x < 0;
  previous_ = x;
  if ((rising || falling) && index > 0) {
    // A lobe towards the other state ends here without a sample past the
    // threshold: it may still have passed it between its samples.
    const bool back = high_ ? rising : falling;
    if (back && crossing_index_ >= 0 && LobePassesBetweenSamples(index, threshold))
      Toggle(index, edges);
    // The last crossing towards the other state before the threshold is
    // passed is the edge.
    if (high_ ? falling : rising) {
      crossing_index_ = index;
      const float before = history_.At(index - 1);
      crossing_line_ = static_cast<double>(index - 1) + before / (before - x);
    }
  }
  if (high_ ? x < -threshold : x > threshold) Toggle(index, edges);
}

void EdgeComparator::Toggle(std::int64_t index, std::vector<SquaredEdge>& edges) {
  high_ = !high_;
  const double position =
      crossing_index_ >= 0 ? CrossingPosition(crossing_index_) : static_cast<double>(index);
  crossing_index_ = -1;
  edges.push_back({position, high_});
}

bool EdgeComparator::LobePassesBetweenSamples(std::int64_t end_index, float threshold) const {
  // Only a short lobe can hide its peak between samples; a long one whose
  // samples stayed small is a small signal.
  constexpr std::int64_t kLongestLobe = 8;
  if (end_index - crossing_index_ > kLongestLobe) return false;
  const float sign = high_ ? -1.0f : 1.0f;
  for (std::int64_t k = crossing_index_; k <= end_index; ++k) {
    if (k - CrossingInterpolator::kHalfWidth <
        std::max<std::int64_t>(received_ - SampleHistory::kSize, 0))
      return false;
    const float mid = interpolator_.Evaluate(history_, k, CrossingInterpolator::kPhases / 2);
    if (sign * mid > threshold) return true;
  }
  return false;
}

double EdgeComparator::CrossingPosition(std::int64_t crossing_index) const {
  // The interpolator needs its taps on both sides still in the history; an
  // old crossing (a slow rise at a low tone) falls back to the straight line.
  const std::int64_t oldest_kept = received_ - SampleHistory::kSize;
  const std::int64_t newest_kept = received_ - 1;
  if (crossing_index - CrossingInterpolator::kHalfWidth < std::max<std::int64_t>(oldest_kept, 0) ||
      crossing_index + CrossingInterpolator::kHalfWidth - 1 > newest_kept)
    return crossing_line_;
  return interpolator_.Locate(history_, crossing_index);
}

}  // namespace orvex::receiver
