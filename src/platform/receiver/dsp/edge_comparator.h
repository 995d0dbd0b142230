// The comparator of the squarer: hysteresis scaled to the signal level, and
// each edge placed at the zero crossing that led to it.
//
// The output goes high once the signal has risen above +threshold and low once
// it has fallen below -threshold, so noise smaller than the threshold never
// toggles it. The edge itself is time-stamped at the zero crossing just before
// the threshold was passed (located between samples by the interpolator), not
// at the threshold: at zero a tone's slope is steepest, and the crossings of a
// DC-free signal split every cycle into two equal halves whatever the
// threshold, so the half periods measured on every edge stay symmetric.
//
// A tone close to the Nyquist frequency can have whole half cycles whose
// samples all stay inside the thresholds although the signal between them
// does not (the samples beat against the tone); when such a lobe ends, its
// peak between the samples is looked at too.
//
// The threshold follows the mean absolute level of the signal (a fading HF
// signal keeps working), with a floor so that the hiss of an idle input does
// not count as a signal.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/receiver/dsp/crossing_interpolator.h"

namespace orvex::receiver {

// One change of the squared signal; the position is a fractional sample index
// counted from the start of the stream.
struct SquaredEdge {
  double sample_position = 0;
  bool high = false;
};

class EdgeComparator {
 public:
  // Samples of look-ahead the crossing interpolation needs: an edge is decided
  // this many samples after the sample that triggers it.
  static constexpr int kDelaySamples = CrossingInterpolator::kHalfWidth - 1;

  // `locate_falling`: falling edges are placed between samples as exactly as
  // rising ones; without it they take the straight line between the two
  // samples around their crossing, for a receiver that times rising edges
  // only (the interpolation is most of the comparator's work).
  explicit EdgeComparator(double sample_rate_hz, bool locate_falling = true);
  // Takes the next samples of the stream and appends the edges decided on
  // the way.
  void Process(std::span<const float> samples, std::vector<SquaredEdge>& edges);
  void Reset();

 private:
  // Samples kept from one block to the next: the interpolation's reach back
  // from a crossing plus a lobe or two.
  static constexpr std::int64_t kKeptSamples = 64;
  // The level is followed per group of samples, which keeps its filter out
  // of the per-sample work.
  static constexpr std::int64_t kGroupSamples = 8;
  static constexpr std::size_t kThresholdSlots = 16;

  void FollowLevel(const SampleWindow& window, std::int64_t group);
  // A lobe towards the other state ends at sample `index` (a zero crossing
  // back): it toggles the output if it passed the threshold unseen.
  void LobeEnds(const SampleWindow& window, std::int64_t index, float threshold,
                std::vector<SquaredEdge>& edges);
  void Toggle(const SampleWindow& window, std::int64_t index, std::vector<SquaredEdge>& edges);
  bool LobePassesBetweenSamples(const SampleWindow& window, std::int64_t end_index,
                                float threshold) const;

  CrossingInterpolator interpolator_;
  bool locate_falling_ = true;
  float group_coefficient_ = 0;
  std::vector<float> buffer_;    // the kept samples, then the new block
  std::int64_t kept_ = 0;        // how many of them are kept ones
  std::int64_t received_ = 0;    // samples taken so far
  std::int64_t next_group_ = 0;  // the first group whose level is not yet followed
  float level_ = 0;              // mean absolute value of the signal
  std::array<float, kThresholdSlots> thresholds_{};  // by group, the latest ones
  float previous_ = 0;                               // the sample before the one being decided
  bool high_ = false;                                // the output, low at the start as DSR is
  std::int64_t crossing_index_ = -1;                 // last zero crossing towards the other state
  double crossing_line_ = 0;                         // its straight-line estimate
};

}  // namespace orvex::receiver
