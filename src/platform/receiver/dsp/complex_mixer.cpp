#include "platform/receiver/dsp/complex_mixer.h"

#include <cmath>
#include <numbers>

namespace orvex::receiver {

ComplexMixer::ComplexMixer(double frequency_hz, double sample_rate_hz)
    : step_re_(std::cos(2 * std::numbers::pi * frequency_hz / sample_rate_hz)),
      step_im_(-std::sin(2 * std::numbers::pi * frequency_hz / sample_rate_hz)) {}

void ComplexMixer::Process(std::span<const float> in, std::span<IqSample> out) {
  double re = re_;
  double im = im_;
  for (std::size_t k = 0; k < in.size(); ++k) {
    out[k] = {static_cast<float>(in[k] * re), static_cast<float>(in[k] * im)};
    const double next_re = re * step_re_ - im * step_im_;
    im = re * step_im_ + im * step_re_;
    re = next_re;
    if (--until_renormalise_ == 0) {
      const double scale = 1 / std::sqrt(re * re + im * im);
      re *= scale;
      im *= scale;
      until_renormalise_ = kRenormaliseSamples;
    }
  }
  re_ = re;
  im_ = im;
}

void ComplexMixer::Reset() {
  re_ = 1;
  im_ = 0;
  until_renormalise_ = kRenormaliseSamples;
}

}  // namespace orvex::receiver
