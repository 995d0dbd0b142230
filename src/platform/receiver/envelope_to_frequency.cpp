#include "platform/receiver/envelope_to_frequency.h"

#include <algorithm>
#include <cmath>

namespace orvex::receiver {
namespace {

// Audio below -50 dBFS is an idle input; the mixer halves the amplitude.
constexpr float kIdleAmplitude = 0.003f / 2;
// Quick enough to reach white within a sync burst's few milliseconds, slow
// enough that a noise spike barely moves it.
constexpr double kRiseTimeConstantS = 0.002;
// Far longer than a line: a satellite's audio keeps its level for minutes.
constexpr double kFallTimeConstantS = 30;

float Coefficient(double time_constant_s, double sample_rate_hz) {
  return static_cast<float>(1 - std::exp(-1 / (time_constant_s * sample_rate_hz)));
}

}  // namespace

EnvelopeToFrequency::EnvelopeToFrequency(double sample_rate_hz)
    : rise_(Coefficient(kRiseTimeConstantS, sample_rate_hz)),
      fall_(Coefficient(kFallTimeConstantS, sample_rate_hz)) {}

void EnvelopeToFrequency::Process(std::span<const IqSample> in, std::span<float> out) {
  constexpr auto kBlack = static_cast<float>(kAmBlackHz);
  constexpr auto kSpan = static_cast<float>(kAmWhiteHz - kAmBlackHz);
  float white = white_;
  for (std::size_t k = 0; k < in.size(); ++k) {
    const float amplitude = std::sqrt(in[k].i * in[k].i + in[k].q * in[k].q);
    white += (amplitude > white ? rise_ : fall_) * (amplitude - white);
    out[k] = white < kIdleAmplitude ? 0.0f : kBlack + kSpan * std::min(amplitude / white, 1.0f);
  }
  white_ = white;
}

}  // namespace orvex::receiver
