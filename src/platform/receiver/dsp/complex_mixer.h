// Moves real audio down to complex baseband around a frequency: each sample
// times an oscillator turning at minus that frequency. The oscillator is a
// recursive rotation, one complex multiplication a sample, renormalised now
// and then so that its amplitude never drifts; a tone at the mixing
// frequency comes out as a steady phasor of half its amplitude.
#pragma once

#include <span>

#include "platform/receiver/dsp/iq_sample.h"

namespace orvex::receiver {

class ComplexMixer {
 public:
  ComplexMixer(double frequency_hz, double sample_rate_hz);
  // out[k] = in[k] * e^(-j w n); `out` holds at least as many samples as `in`.
  void Process(std::span<const float> in, std::span<IqSample> out);
  void Reset();

 private:
  // Rounding moves the rotation's amplitude by about 1e-16 a step; far
  // fewer than 2^20 steps keep it exact to float precision.
  static constexpr int kRenormaliseSamples = 1024;

  double step_re_;
  double step_im_;
  double re_ = 1;
  double im_ = 0;
  int until_renormalise_ = kRenormaliseSamples;
};

}  // namespace orvex::receiver
