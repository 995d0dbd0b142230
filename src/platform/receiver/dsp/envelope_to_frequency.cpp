#include "platform/receiver/dsp/envelope_to_frequency.h"

#include <algorithm>
#include <cmath>

namespace orvex::receiver {
namespace {

// Audio below -50 dBFS is an idle input; the mixer halves the amplitude.
constexpr float kIdleAmplitude = 0.003f / 2;
// The envelope counts towards white when it lies this close to it: all of a
// white area, its noise too, and no grey.
constexpr float kNearWhite = 0.9f;
// White is the mean of the near-white envelope over some tens of ms (a
// satellite line's white space lasts 11 ms, a fax's paper longer).
constexpr double kFollowTimeConstantS = 0.020;
// Far longer than a line: a satellite's audio keeps its level for minutes.
constexpr double kFallTimeConstantS = 30;

float Coefficient(double time_constant_s, double sample_rate_hz) {
  return static_cast<float>(1 - std::exp(-1 / (time_constant_s * sample_rate_hz)));
}

}  // namespace

EnvelopeToFrequency::EnvelopeToFrequency(double sample_rate_hz)
    : follow_(Coefficient(kFollowTimeConstantS, sample_rate_hz)),
      fall_(Coefficient(kFallTimeConstantS, sample_rate_hz)) {}

void EnvelopeToFrequency::Process(std::span<const IqSample> in, std::span<float> out) {
  constexpr auto kBlack = static_cast<float>(kAmBlackHz);
  constexpr auto kSpan = static_cast<float>(kAmWhiteHz - kAmBlackHz);
  float white = white_;
  for (std::size_t k = 0; k < in.size(); ++k) {
    const float amplitude = std::sqrt(in[k].i * in[k].i + in[k].q * in[k].q);
    white += amplitude > kNearWhite * white ? follow_ * (amplitude - white) : -fall_ * white;
    out[k] = white < kIdleAmplitude ? 0.0f : kBlack + kSpan * std::min(amplitude / white, 1.0f);
  }
  white_ = white;
}

}  // namespace orvex::receiver
