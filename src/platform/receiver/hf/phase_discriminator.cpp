#include "platform/receiver/hf/phase_discriminator.h"

#include <cmath>
#include <numbers>

#include "platform/receiver/dsp/fast_atan2.h"

namespace orvex::receiver {
namespace {

// Audio below -50 dBFS is an idle input, as for the squarer's comparator;
// the mixer halves the amplitude.
constexpr float kIdleAmplitude = 0.003f / 2;
constexpr float kIdlePower = kIdleAmplitude * kIdleAmplitude;
// Short against a fading signal, long against a cycle of the lowest tone.
constexpr double kLevelTimeConstantS = 0.010;
// A frequency of exactly 0 Hz would read as no signal.
constexpr float kStandingHz = 1e-3f;

}  // namespace

PhaseDiscriminator::PhaseDiscriminator(const PhaseDiscriminatorParams& params)
    : centre_hz_(static_cast<float>(params.centre_hz)),
      hz_per_radian_(static_cast<float>(params.sample_rate_hz / (2 * std::numbers::pi))),
      fastest_hz_(static_cast<float>(params.fastest_hz)),
      turn_hz_(static_cast<float>(params.sample_rate_hz)),
      level_coefficient_(
          static_cast<float>(1 - std::exp(-1 / (kLevelTimeConstantS * params.sample_rate_hz)))) {}

void PhaseDiscriminator::Process(std::span<const IqSample> in, std::span<float> out) {
  IqSample previous = previous_;
  float power = power_;
  for (std::size_t k = 0; k < in.size(); ++k) {
    const IqSample z = in[k];
    const float re = z.i * previous.i + z.q * previous.q;
    const float im = z.q * previous.i - z.i * previous.q;
    previous = z;
    power += level_coefficient_ * (z.i * z.i + z.q * z.q - power);
    float hz = centre_hz_ + hz_per_radian_ * FastAtan2(im, re);
    if (hz > fastest_hz_) hz -= turn_hz_;
    if (hz == 0) hz = kStandingHz;
    out[k] = power < kIdlePower ? 0.0f : hz;
  }
  previous_ = previous;
  power_ = power;
}

void PhaseDiscriminator::Reset() {
  previous_ = {};
  power_ = 0;
}

}  // namespace orvex::receiver
