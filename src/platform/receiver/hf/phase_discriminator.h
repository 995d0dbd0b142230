// The frequency of a complex baseband signal from the phase step between
// samples, read the way the audio's own phase moves through a fading null.
//
// A step is an angle, known only up to whole turns. Within the fax band
// the signal turns forward by the mixing frequency plus or minus a few
// hundred Hz. Where fading puts the carrier into a null, the phasor passes
// by the origin and its angle jumps by about half a turn within a sample or
// two; the audio's zero crossings then lose half a cycle, which is what
// gives a thin line that runs through such a null its ink. So a step that
// would turn forward faster than `fastest_hz` is read as the phase going
// back by the rest of the turn, and nothing is clamped: the edges made
// from these frequencies keep the audio's phase, slips included. Where the
// signal is weaker than an idle input's hiss the result is 0: no signal.
#pragma once

#include <span>

#include "platform/receiver/dsp/iq_sample.h"

namespace orvex::receiver {

struct PhaseDiscriminatorParams {
  double centre_hz = 1900;   // the mixing frequency
  double fastest_hz = 3750;  // above the band's top: a faster step goes back
  double sample_rate_hz = 5512.5;
};

class PhaseDiscriminator {
 public:
  explicit PhaseDiscriminator(const PhaseDiscriminatorParams& params);
  // out[k] is the frequency in Hz between in[k - 1] and in[k] (negative
  // where the phase went back), or 0 where there is no signal; `out` holds
  // at least as many values as `in`.
  void Process(std::span<const IqSample> in, std::span<float> out);
  void Reset();
  // A value stands for the time half a sample before its own.
  static constexpr double kDelaySamples = 0.5;

 private:
  float centre_hz_;
  float hz_per_radian_;
  float fastest_hz_;
  float turn_hz_;  // a whole turn per sample
  float level_coefficient_;
  IqSample previous_;
  float power_ = 0;  // the signal's power, followed over a few ms
};

}  // namespace orvex::receiver
