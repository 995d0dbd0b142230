#include "platform/receiver/hf/frequency_low_pass.h"

#include <algorithm>
#include <cmath>

namespace orvex::receiver {
namespace {

// A frequency of exactly 0 Hz would read as no signal.
constexpr float kStandingHz = 1e-3f;
// The window ends where the exponential has fallen to a fiftieth.
constexpr double kWindowTimeConstants = 3.9;

}  // namespace

FrequencyLowPass::FrequencyLowPass(double time_constant_s, double sample_rate_hz) {
  const double tau = std::max(time_constant_s * sample_rate_hz, 1e-3);
  const auto count = static_cast<std::size_t>(std::ceil(kWindowTimeConstants * tau)) + 1;
  std::vector<double> weights(count);
  double sum = 0, moment = 0;
  for (std::size_t j = 0; j < count; ++j) {
    weights[j] = std::exp(-static_cast<double>(j) / tau);
    sum += weights[j];
    moment += weights[j] * static_cast<double>(j);
  }
  for (const double w : weights)
    weights_.push_back(static_cast<float>(w / sum));
  delay_samples_ = moment / sum;
  Reset();
}

void FrequencyLowPass::Reset() {
  buffer_.assign(weights_.size() - 1, 0.0f);
}

void FrequencyLowPass::Process(std::span<float> frequency_hz) {
  const std::size_t kept = weights_.size() - 1;
  const std::size_t n = frequency_hz.size();
  buffer_.resize(kept + n);
  std::copy(frequency_hz.begin(), frequency_hz.end(),
            buffer_.begin() + static_cast<std::ptrdiff_t>(kept));
  // One weight at a time over the whole block, contiguous values.
  sum_.assign(n, 0.0f);
  float* const sum = sum_.data();
  for (std::size_t j = 0; j < weights_.size(); ++j) {
    const float w = weights_[j];
    const float* const values = buffer_.data() + kept - j;
    for (std::size_t k = 0; k < n; ++k)
      sum[k] += w * values[k];
  }
  // Where the window reaches back into no signal, the value stands as it
  // came; no signal stays no signal.
  std::size_t signal_run = 0;  // values of signal in a row, up to this one
  for (std::size_t k = 0; k < kept; ++k)
    signal_run = buffer_[k] == 0 ? 0 : signal_run + 1;
  for (std::size_t k = 0; k < n; ++k) {
    const float hz = buffer_[kept + k];
    signal_run = hz == 0 ? 0 : signal_run + 1;
    if (hz == 0) continue;
    float smoothed = signal_run > kept ? sum[k] : hz;
    if (smoothed == 0) smoothed = kStandingHz;
    frequency_hz[k] = smoothed;
  }
  std::copy(buffer_.end() - static_cast<std::ptrdiff_t>(kept), buffer_.end(), buffer_.begin());
  buffer_.resize(kept);
}

}  // namespace orvex::receiver
