// A short low-pass over a demodulated frequency, a fraction of a pixel
// long: it takes the sample-to-sample jitter off the phase steps before
// the edges are made, so that the receiver's period timing (which reads
// one cycle where the picture has a pixel) does not catch a wiggle as a
// dark dot. Its window is a decaying exponential of the given time
// constant, cut off where it has fallen to a fiftieth: the response of a
// one-pole filter, without the one-pole's chain from sample to sample, so
// that the compiler runs several values at once. A 0 (no signal) passes
// as 0; the first values after it are taken as they come.
#pragma once

#include <span>
#include <vector>

namespace orvex::receiver {

class FrequencyLowPass {
 public:
  FrequencyLowPass(double time_constant_s, double sample_rate_hz);
  // In place.
  void Process(std::span<float> frequency_hz);
  void Reset();
  // This many samples late, on average.
  double delay_samples() const { return delay_samples_; }

 private:
  std::vector<float> weights_;  // weights_[j] for the value j samples back
  double delay_samples_ = 0;
  std::vector<float> buffer_;  // the last weights - 1 values, then the block
  std::vector<float> sum_;
};

}  // namespace orvex::receiver
