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

#include <cstdint>
#include <span>
#include <vector>

#include "platform/receiver/crossing_interpolator.h"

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

  explicit EdgeComparator(double sample_rate_hz);
  // Takes the next samples of the stream and appends the edges decided on
  // the way.
  void Process(std::span<const float> samples, std::vector<SquaredEdge>& edges);
  void Reset();

 private:
  void Decide(std::int64_t index, std::vector<SquaredEdge>& edges);
  void Toggle(std::int64_t index, std::vector<SquaredEdge>& edges);
  bool LobePassesBetweenSamples(std::int64_t end_index, float threshold) const;
  double CrossingPosition(std::int64_t crossing_index) const;

  CrossingInterpolator interpolator_;
  SampleHistory history_;
  float level_coefficient_ = 0;
  float level_ = 0;                   // mean absolute value of the signal
  float previous_ = 0;                // the sample before the one being decided
  bool high_ = false;                 // the output, low at the start as DSR is
  std::int64_t crossing_index_ = -1;  // last zero crossing towards the other state
  double crossing_line_ = 0;          // its straight-line estimate
  std::int64_t received_ = 0;         // samples taken so far
};

}  // namespace orvex::receiver
