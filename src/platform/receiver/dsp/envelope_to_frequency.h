// The satellite interface's heart: the envelope of the 2400 Hz subcarrier
// (the magnitude of its baseband signal) as a frequency, linear from
// 1000 Hz for no amplitude to 5000 Hz for full white. Full white is a level
// that follows the signal's strength: the mean of the envelope where it lies
// near its top (noise on white averages out instead of lifting it, as it
// would lift a peak), sinking slowly while nothing comes near it, so that a
// line's white margins hold it while the picture goes dark and a weaker
// recording still reaches white. An input quieter than an idle one's hiss
// gives 0: no signal.
#pragma once

#include <span>

#include "platform/receiver/dsp/iq_sample.h"

namespace orvex::receiver {

inline constexpr double kAmBlackHz = 1000;
inline constexpr double kAmWhiteHz = 5000;

class EnvelopeToFrequency {
 public:
  explicit EnvelopeToFrequency(double sample_rate_hz);
  // out[k] is the frequency for in[k]; `out` holds at least as many values
  // as `in`.
  void Process(std::span<const IqSample> in, std::span<float> out);
  void Reset() { white_ = 0; }

 private:
  float follow_;
  float fall_;
  float white_ = 0;  // the amplitude taken for full white
};

}  // namespace orvex::receiver
