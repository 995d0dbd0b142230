// A low-pass with linear phase on both parts of a complex baseband
// signal, decimating as it goes: a windowed-sinc FIR (Hamming window)
// whose taps span the same time at any sample rate, and of whose outputs
// only every `decimation`-th is computed.
//
// Linear phase delays every frequency alike, so the phasor's path through
// a fading null keeps its shape: which way round the origin it passes
// decides whether the phase slips back there, as the audio's own phase
// does. A recursive low-pass bends that path, and reads slips where the
// signal had none (dark dots in the paper) or misses those it had.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/receiver/dsp/iq_sample.h"

namespace orvex::receiver {

struct LinearPhaseLowPassParams {
  double corner_hz = 1200;  // where the response is half
  double sample_rate_hz = 11025;
  int decimation = 1;
};

class LinearPhaseLowPass {
 public:
  explicit LinearPhaseLowPass(const LinearPhaseLowPassParams& params);
  // Filters the next samples; the outputs (one for every `decimation`
  // inputs) go to the front of `out`, which holds at least in.size() /
  // decimation + 1 samples. Returns how many there are.
  std::size_t Process(std::span<const IqSample> in, std::span<IqSample> out);
  void Reset();
  // An output stands for the input this many samples before the last one
  // it takes.
  double delay_samples() const { return static_cast<double>(taps_.size() - 1) / 2; }
  int decimation() const { return decimation_; }
  std::size_t tap_count() const { return taps_.size(); }

 private:
  std::vector<float> taps_;
  int decimation_;
  std::int64_t taken_ = 0;  // inputs so far
  // The last taps - 1 inputs, then the block, by part.
  std::vector<float> i_;
  std::vector<float> q_;
  // The window of the block's outputs split by phase of the decimation,
  // so that every tap runs over contiguous values.
  std::vector<float> phase_i_;
  std::vector<float> phase_q_;
  std::vector<float> sum_i_;
  std::vector<float> sum_q_;
};

}  // namespace orvex::receiver
