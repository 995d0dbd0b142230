// The front of every demodulator: the audio mixed down to complex baseband
// around a frequency, low-passed to the band around it and decimated to
// some 5000 to 10000 samples a second, block by block.
#pragma once

#include <span>

#include "platform/receiver/dsp/complex_low_pass.h"
#include "platform/receiver/dsp/complex_mixer.h"
#include "platform/receiver/dsp/iq_sample.h"

namespace orvex::receiver {

struct FrontEndParams {
  double centre_hz = 1900;
  double half_band_hz = 1000;  // the low-pass's corner
  double sample_rate_hz = 11025;
};

class BasebandFrontEnd {
 public:
  explicit BasebandFrontEnd(const FrontEndParams& params);
  // Takes the next samples; `scratch` holds at least as many. Returns the
  // decimated baseband samples, at the front of `scratch`.
  std::span<const IqSample> Process(std::span<const float> samples, std::span<IqSample> scratch);
  void Reset();
  int decimation() const { return decimation_; }
  double output_rate_hz() const { return output_rate_hz_; }

 private:
  int decimation_;
  double output_rate_hz_;
  ComplexMixer mixer_;
  ComplexLowPass low_pass_;
  int skip_ = 0;  // input samples before the next one kept
};

}  // namespace orvex::receiver
