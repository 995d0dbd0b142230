#include "platform/receiver/dsp/edge_comparator.h"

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

EdgeComparator::EdgeComparator(double sample_rate_hz, bool locate_falling)
    : locate_falling_(locate_falling),
      group_coefficient_(static_cast<float>(
          1.0 -
          std::exp(-static_cast<double>(kGroupSamples) / (kLevelTimeConstantS * sample_rate_hz)))) {
  thresholds_.fill(kThresholdFloor);
}

void EdgeComparator::Reset() {
  kept_ = 0;
  received_ = 0;
  next_group_ = 0;
  level_ = 0;
  thresholds_.fill(kThresholdFloor);
  previous_ = 0;
  high_ = false;
  crossing_index_ = -1;
  crossing_line_ = 0;
}

void EdgeComparator::Process(std::span<const float> samples, std::vector<SquaredEdge>& edges) {
  if (samples.empty()) return;
  // The block lands behind the kept samples in one copy, so the window is
  // contiguous for the interpolation.
  const auto count = static_cast<std::int64_t>(samples.size());
  buffer_.resize(static_cast<std::size_t>(kept_ + count));
  std::copy(samples.begin(), samples.end(), buffer_.begin() + kept_);
  const std::int64_t first_new = received_;
  received_ += count;
  const SampleWindow window{buffer_.data(), first_new - kept_, received_};

  // Every group as it completes, also one begun in the block before.
  for (; (next_group_ + 1) * kGroupSamples <= received_; ++next_group_)
    FollowLevel(window, next_group_);
  // The decisions, sample by sample; this loop is the squarer's hot path,
  // so everything rare (a toggle, a lobe to look into) is a call out of it.
  // Each sample uses the level of the last whole group before its own (the
  // group of the sample itself may not be complete yet), taken once for
  // the samples of a group.
  const std::int64_t end = received_ - kDelaySamples;
  float before = previous_;
  std::int64_t index = std::max<std::int64_t>(first_new - kDelaySamples, 0);
  while (index < end) {
    const std::int64_t group = index / kGroupSamples - 1;
    const float threshold = group < 0
                                ? kThresholdFloor
                                : thresholds_[static_cast<std::size_t>(group) % kThresholdSlots];
    const std::int64_t group_end = std::min(end, (group + 2) * kGroupSamples);
    const float* x_at = window.From(index);
    for (; index < group_end; ++index) {
      const float x = *x_at++;
      const bool rising = before <= 0 && x > 0;
      const bool falling = before >= 0 && x < 0;
      if ((rising || falling) && index > 0) {
        // A lobe towards the other state ends here without a sample past
        // the threshold: it may still have passed it between its samples.
        if (rising == high_ && crossing_index_ >= 0) LobeEnds(window, index, threshold, edges);
        // The last crossing towards the other state before the threshold
        // is passed is the edge.
        if (rising != high_) {
          crossing_index_ = index;
          crossing_line_ = static_cast<double>(index - 1) + before / (before - x);
        }
      }
      // Past the threshold on the other side: high and below -threshold, or
      // low and above +threshold.
      if ((high_ ? -x : x) > threshold) Toggle(window, index, edges);
      before = x;
    }
  }
  previous_ = before;

  kept_ = std::min<std::int64_t>(kKeptSamples, kept_ + count);
  std::copy(buffer_.end() - kept_, buffer_.end(), buffer_.begin());
}

void EdgeComparator::FollowLevel(const SampleWindow& window, std::int64_t group) {
  const float* x = window.From(group * kGroupSamples);
  float sum = 0;
  for (std::int64_t i = 0; i < kGroupSamples; ++i)
    sum += std::fabs(x[i]);
  level_ += (sum / kGroupSamples - level_) * group_coefficient_;
  thresholds_[static_cast<std::size_t>(group) % kThresholdSlots] =
      std::max(kThresholdOfLevel * level_, kThresholdFloor);
}

void EdgeComparator::LobeEnds(const SampleWindow& window, std::int64_t index, float threshold,
                              std::vector<SquaredEdge>& edges) {
  if (LobePassesBetweenSamples(window, index, threshold)) Toggle(window, index, edges);
}

void EdgeComparator::Toggle(const SampleWindow& window, std::int64_t index,
                            std::vector<SquaredEdge>& edges) {
  high_ = !high_;
  double position = static_cast<double>(index);
  if (crossing_index_ >= 0) {
    // An old crossing (a slow rise at a low tone) may have left the window;
    // its straight-line estimate is then good enough.
    const bool locate = high_ || locate_falling_;
    position = locate && CrossingInterpolator::Reaches(window, crossing_index_)
                   ? interpolator_.Locate(window, crossing_index_)
                   : crossing_line_;
  }
  crossing_index_ = -1;
  edges.push_back({position, high_});
}

bool EdgeComparator::LobePassesBetweenSamples(const SampleWindow& window, std::int64_t end_index,
                                              float threshold) const {
  // Only a short lobe can hide its peak between samples; a long one whose
  // samples stayed small is a small signal.
  constexpr std::int64_t kLongestLobe = 8;
  if (end_index - crossing_index_ > kLongestLobe) return false;
  const float sign = high_ ? -1.0f : 1.0f;
  for (std::int64_t k = crossing_index_; k <= end_index; ++k) {
    if (!CrossingInterpolator::Reaches(window, k)) return false;
    if (sign * interpolator_.Midpoint(window, k) > threshold) return true;
  }
  return false;
}

}  // namespace orvex::receiver
