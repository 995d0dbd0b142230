#include "platform/receiver/dsp/band_pass.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvex::receiver {
namespace {

constexpr double kButterworthQ = std::numbers::sqrt2 / 2;
// A corner this close to the Nyquist frequency would make an unstable or
// meaningless section; such a request is ignored.
constexpr double kHighestCornerOfNyquist = 0.95;

struct Coefficients {
  double b0, b1, b2, a0, a1, a2;
};

Coefficients Design(double sample_rate_hz, double corner_hz, bool high_pass) {
  const double w0 = 2 * std::numbers::pi * corner_hz / sample_rate_hz;
  const double cos_w0 = std::cos(w0);
  const double alpha = std::sin(w0) / (2 * kButterworthQ);
  const double b1 = high_pass ? -(1 + cos_w0) : 1 - cos_w0;
  const double b0 = high_pass ? (1 + cos_w0) / 2 : (1 - cos_w0) / 2;
  return {b0, b1, b0, 1 + alpha, -2 * cos_w0, 1 - alpha};
}

// Room beyond black and white: the picture and the start tone switch
// between them up to some hundreds of times a second, which spreads the
// signal by a few hundred Hz. Measured on an off-air chart and on the test
// transmitter with noise, 300 Hz keeps the picture's detail (500 let in more
// of the noise and the off-air signal's disturbances, 200 began to soften
// the lines at 240 lines a minute).
constexpr double kFaxBandMarginHz = 300;
constexpr double kLowestEdgeHz = 100;

}  // namespace

BandEdges FaxBand(double black_hz, double white_hz) {
  return {.low_hz = std::max(std::min(black_hz, white_hz) - kFaxBandMarginHz, kLowestEdgeHz),
          .high_hz = std::max(black_hz, white_hz) + kFaxBandMarginHz};
}

BandPass::BandPass(double sample_rate_hz, BandEdges edges) {
  const double nyquist_hz = sample_rate_hz / 2;
  auto set = [&](Biquad& section, double corner_hz, bool high_pass) {
    if (corner_hz <= 0 || corner_hz >= kHighestCornerOfNyquist * nyquist_hz) return;
    const Coefficients c = Design(sample_rate_hz, corner_hz, high_pass);
    section.active = true;
    section.b0 = static_cast<float>(c.b0 / c.a0);
    section.b1 = static_cast<float>(c.b1 / c.a0);
    section.b2 = static_cast<float>(c.b2 / c.a0);
    section.a1 = static_cast<float>(c.a1 / c.a0);
    section.a2 = static_cast<float>(c.a2 / c.a0);
  };
  set(high_pass_, edges.low_hz, true);
  set(low_pass_, edges.high_hz, false);
}

void BandPass::Biquad::Run(std::span<float> samples) {
  if (!active) return;
  Biquad section = *this;  // the state in registers
  for (float& x : samples)
    x = section.Step(x);
  z1 = section.z1;
  z2 = section.z2;
}

void BandPass::Process(std::span<float> samples) {
  if (high_pass_.active && low_pass_.active) {
    // Both sections in one pass: each is a chain of dependent arithmetic,
    // and side by side the two chains overlap.
    Biquad high = high_pass_;
    Biquad low = low_pass_;
    for (float& x : samples)
      x = low.Step(high.Step(x));
    high_pass_ = high;
    low_pass_ = low;
    return;
  }
  high_pass_.Run(samples);
  low_pass_.Run(samples);
}

void BandPass::Reset() {
  high_pass_.z1 = high_pass_.z2 = 0;
  low_pass_.z1 = low_pass_.z2 = 0;
}

}  // namespace orvex::receiver
