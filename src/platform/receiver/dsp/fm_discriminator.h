// The frequency of a complex baseband signal, sample by sample: the phase
// step from one sample to the next (the angle of z[k] times the conjugate of
// z[k-1]) over the time between them, plus the mixing frequency. Steps
// beyond the low-pass's band are noise and are limited to its edges. Where
// the signal is weaker than an idle input's hiss the result is 0: no signal.
#pragma once

#include <span>

#include "platform/receiver/dsp/iq_sample.h"

namespace orvex::receiver {

struct DiscriminatorParams {
  double centre_hz = 1900;     // the mixing frequency
  double half_band_hz = 1000;  // the low-pass's corner
  double sample_rate_hz = 8000;
};

class FmDiscriminator {
 public:
  explicit FmDiscriminator(const DiscriminatorParams& params);
  // out[k] is the frequency in Hz at in[k], or 0 where there is no signal;
  // `out` holds at least as many values as `in`.
  void Process(std::span<const IqSample> in, std::span<float> out);
  void Reset();

 private:
  float centre_hz_;
  float hz_per_radian_;
  float lowest_hz_;
  float highest_hz_;
  float level_coefficient_;
  IqSample previous_;
  float power_ = 0;  // the signal's power, followed over a few ms
};

}  // namespace orvex::receiver
