#include "platform/receiver/hf/linear_phase_low_pass.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvex::receiver {
namespace {

// The taps span 2.5 ms: 19 of them at the off-air recording's 7119 Hz, 29
// at 11025 Hz. Measured on that recording: a Blackman window over 4.35 ms
// did no better for 60% more work; a shorter span let the phase through
// the nulls differ from the audio's in more places (stray dots in the
// paper).
constexpr double kTapSpanS = 0.00253;
constexpr int kFewestTaps = 3;

std::vector<float> HammingSinc(double corner_hz, double sample_rate_hz) {
  auto count = static_cast<int>(std::lround(kTapSpanS * sample_rate_hz)) | 1;
  count = std::max(count, kFewestTaps);
  const double corner = std::min(corner_hz / sample_rate_hz, 0.5);
  const double middle = (count - 1) / 2.0;
  std::vector<double> taps(static_cast<std::size_t>(count));
  double sum = 0;
  for (int n = 0; n < count; ++n) {
    const double m = n - middle;
    const double sinc =
        m == 0 ? 2 * corner : std::sin(2 * std::numbers::pi * corner * m) / (std::numbers::pi * m);
    const double w = 2 * std::numbers::pi * n / (count - 1);
    const double window = 0.54 - 0.46 * std::cos(w);
    taps[static_cast<std::size_t>(n)] = sinc * window;
    sum += sinc * window;
  }
  // Unit gain at the centre: a steady tone keeps its amplitude.
  std::vector<float> unit(taps.size());
  std::transform(taps.begin(), taps.end(), unit.begin(),
                 [sum](double t) { return static_cast<float>(t / sum); });
  return unit;
}

}  // namespace

LinearPhaseLowPass::LinearPhaseLowPass(const LinearPhaseLowPassParams& params)
    : taps_(HammingSinc(params.corner_hz, params.sample_rate_hz)),
      decimation_(std::max(params.decimation, 1)) {
  Reset();
}

void LinearPhaseLowPass::Reset() {
  taken_ = 0;
  i_.assign(taps_.size() - 1, 0.0f);
  q_.assign(taps_.size() - 1, 0.0f);
}

std::size_t LinearPhaseLowPass::Process(std::span<const IqSample> in, std::span<IqSample> out) {
  const std::size_t kept = taps_.size() - 1;
  const auto d = static_cast<std::int64_t>(decimation_);
  i_.resize(kept + in.size());
  q_.resize(kept + in.size());
  for (std::size_t k = 0; k < in.size(); ++k) {
    i_[kept + k] = in[k].i;
    q_[kept + k] = in[k].q;
  }
  // The outputs whose last input is in this block: output k takes inputs
  // k d - kept .. k d; its window begins `first` values into the buffer.
  const std::int64_t first_output = (taken_ + d - 1) / d;
  const std::int64_t end_output = (taken_ + static_cast<std::int64_t>(in.size()) + d - 1) / d;
  const auto outputs =
      static_cast<std::size_t>(std::max<std::int64_t>(end_output - first_output, 0));
  const auto first = static_cast<std::size_t>(first_output * d - taken_);
  taken_ += static_cast<std::int64_t>(in.size());
  if (outputs > 0) {
    const auto phases = static_cast<std::size_t>(decimation_);
    const std::size_t stride = (i_.size() - first) / phases + 1;
    phase_i_.assign(phases * stride, 0.0f);
    phase_q_.assign(phases * stride, 0.0f);
    // Phase by phase, without a division for every value.
    for (std::size_t phase = 0; phase < phases; ++phase) {
      std::size_t slot = phase * stride;
      for (std::size_t at = first + phase; at < i_.size(); at += phases, ++slot) {
        phase_i_[slot] = i_[at];
        phase_q_[slot] = q_[at];
      }
    }
    // One tap at a time over all the outputs: the same simple arithmetic
    // on contiguous values, which the compiler runs several at once.
    sum_i_.assign(outputs, 0.0f);
    sum_q_.assign(outputs, 0.0f);
    float* const sum_i = sum_i_.data();
    float* const sum_q = sum_q_.data();
    for (std::size_t j = 0; j < taps_.size(); ++j) {
      const float tap = taps_[j];
      const std::size_t from = j % phases * stride + j / phases;
      const float* const values_i = phase_i_.data() + from;
      const float* const values_q = phase_q_.data() + from;
      for (std::size_t k = 0; k < outputs; ++k) {
        sum_i[k] += tap * values_i[k];
        sum_q[k] += tap * values_q[k];
      }
    }
    for (std::size_t k = 0; k < outputs; ++k)
      out[k] = {sum_i[k], sum_q[k]};
  }
  std::copy(i_.end() - static_cast<std::ptrdiff_t>(kept), i_.end(), i_.begin());
  std::copy(q_.end() - static_cast<std::ptrdiff_t>(kept), q_.end(), q_.begin());
  i_.resize(kept);
  q_.resize(kept);
  return outputs;
}

}  // namespace orvex::receiver
