// The stages of the HF fax interface on their own: the linear-phase
// low-pass, the phase discriminator, the jitter filter, and the
// regenerator's phase falling back.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "platform/receiver/dsp/edge_regenerator.h"
#include "platform/receiver/hf/frequency_low_pass.h"
#include "platform/receiver/hf/linear_phase_low_pass.h"
#include "platform/receiver/hf/phase_discriminator.h"

namespace orvex::receiver {
namespace {

// A complex tone of `hz` at `rate_hz`, amplitude 1.
std::vector<IqSample> Phasor(double hz, double rate_hz, std::size_t n) {
  std::vector<IqSample> out(n);
  for (std::size_t k = 0; k < n; ++k) {
    const double a = 2 * std::numbers::pi * hz * static_cast<double>(k) / rate_hz;
    out[k] = {static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))};
  }
  return out;
}

std::vector<IqSample> FilterInPieces(LinearPhaseLowPass& filter, const std::vector<IqSample>& in) {
  std::vector<IqSample> out;
  std::vector<IqSample> scratch(in.size() + 1);
  std::size_t at = 0;
  for (std::size_t piece = 37; at < in.size(); piece = piece * 7 % 613 + 1) {
    const std::size_t n = std::min(piece, in.size() - at);
    const std::size_t got = filter.Process(std::span(in).subspan(at, n), scratch);
    out.insert(out.end(), scratch.begin(), scratch.begin() + static_cast<std::ptrdiff_t>(got));
    at += n;
  }
  return out;
}

TEST(LinearPhaseLowPassTest, PassesTheBandWithOneDelayAndStopsTheMirror) {
  // At 11025 Hz, decimated by 2, corner 1200 Hz: a tone at +400 Hz comes
  // through whole and exactly `delay` input samples late; the mixer's mirror
  // of the fax band (some 3800 Hz below) is gone.
  constexpr double kRate = 11025;
  LinearPhaseLowPass filter({.corner_hz = 1200, .sample_rate_hz = kRate, .decimation = 2});
  EXPECT_EQ(filter.tap_count() % 2, 1u);
  const auto passed = FilterInPieces(filter, Phasor(400, kRate, 4000));
  ASSERT_EQ(passed.size(), 2000u);
  for (std::size_t k = 200; k < passed.size(); ++k) {
    const std::complex<double> got(passed[k].i, passed[k].q);
    const double at = static_cast<double>(2 * k) - filter.delay_samples();
    const std::complex<double> sent = std::polar(1.0, 2 * std::numbers::pi * 400 * at / kRate);
    ASSERT_NEAR(std::abs(got - sent), 0, 0.01) << k;
  }
  filter.Reset();
  const auto mirror = FilterInPieces(filter, Phasor(-3800, kRate, 4000));
  for (std::size_t k = 200; k < mirror.size(); ++k)
    ASSERT_LT(std::hypot(mirror[k].i, mirror[k].q), 0.01) << k;
}

TEST(LinearPhaseLowPassTest, TheSameOutputsWhateverTheBlocks) {
  LinearPhaseLowPass whole({.corner_hz = 1000, .sample_rate_hz = 48000, .decimation = 9});
  LinearPhaseLowPass pieces({.corner_hz = 1000, .sample_rate_hz = 48000, .decimation = 9});
  const auto in = Phasor(700, 48000, 5000);
  std::vector<IqSample> out(in.size());
  const std::size_t n = whole.Process(in, out);
  const auto again = FilterInPieces(pieces, in);
  ASSERT_EQ(n, again.size());
  for (std::size_t k = 0; k < n; ++k) {
    ASSERT_FLOAT_EQ(out[k].i, again[k].i) << k;
    ASSERT_FLOAT_EQ(out[k].q, again[k].q) << k;
  }
}

TEST(PhaseDiscriminatorTest, ASteadyToneAndAPhaseTurnedOver) {
  // 400 Hz above a 1900 Hz mix reads 2300 Hz; where the phase turns over
  // (the phasor through the origin, as in a fading null) the step of half a
  // turn more reads as the phase going back.
  constexpr double kRate = 5512.5;
  PhaseDiscriminator d({.centre_hz = 1900, .fastest_hz = 3750, .sample_rate_hz = kRate});
  std::vector<IqSample> in = Phasor(400, kRate, 400);
  for (std::size_t k = 200; k < in.size(); ++k)
    in[k] = {-in[k].i, -in[k].q};
  std::vector<float> hz(in.size());
  d.Process(in, hz);
  for (std::size_t k = 100; k < in.size(); ++k) {
    if (k == 200) continue;
    ASSERT_NEAR(hz[k], 2300, 0.5) << k;
  }
  EXPECT_NEAR(hz[200], 2300 + kRate / 2 - kRate, 0.5);
  d.Reset();
  std::vector<float> quiet(100);
  d.Process(std::vector<IqSample>(100, IqSample{1e-4f, 0}), quiet);
  for (const float v : quiet)
    EXPECT_EQ(v, 0.0f);
}

TEST(FrequencyLowPassTest, FollowsAStepAsAOnePoleFilterAndLetsNoSignalThrough) {
  // A time constant of one sample: a step of 800 Hz is followed by
  // 800 (1 - e^-(k + 1)) within a share of its window's cut-off tail; the
  // first values after no signal come as they are, and no signal stays 0.
  FrequencyLowPass jitter(0.0002, 5000);
  std::vector<float> hz(40, 1500.0f);
  std::fill(hz.begin() + 20, hz.end(), 2300.0f);
  hz[30] = 0;
  jitter.Process(hz);
  for (int k = 0; k < 4; ++k)
    EXPECT_NEAR(hz[static_cast<std::size_t>(20 + k)], 1500 + 800 * (1 - std::exp(-(k + 1.0))), 20)
        << k;
  EXPECT_NEAR(jitter.delay_samples(), 1 / (std::exp(1.0) - 1), 0.05);
  EXPECT_EQ(hz[30], 0.0f);
  EXPECT_EQ(hz[31], 2300.0f);
  FrequencyLowPass fresh(0.0002, 5000);
  std::vector<float> start{1800, 1900, 2000};
  fresh.Process(start);
  EXPECT_EQ(start, (std::vector<float>{1800, 1900, 2000}));
}

TEST(EdgeRegeneratorTest, APhaseFallingBackMakesUpTheWayBeforeTheNextEdge) {
  // 1000 Hz at 8000 values a second, a rise every 8 values; at value 9 the
  // phase falls back half a cycle (-3000 Hz for a value, less the 1000 Hz
  // it would have run on): the next fall comes half a cycle late.
  EdgeRegenerator vco({.sample_rate_hz = 8000, .decimation = 1});
  std::vector<float> values(40, 1000.0f);
  values[9] = -3000;
  std::vector<SquaredEdge> edges;
  vco.Process(values, edges);
  ASSERT_GE(edges.size(), 3u);
  EXPECT_NEAR(edges[0].sample_position, 4, 1e-9);
  EXPECT_NEAR(edges[1].sample_position, 8, 1e-9);
  EXPECT_TRUE(edges[2].high);
  EXPECT_NEAR(edges[2].sample_position, 16, 1e-9);
  // However far back noise turns it, at most a cycle is made up: turned
  // back for values 1 to 4, the rise comes a whole cycle after value 5.
  EdgeRegenerator back({.sample_rate_hz = 8000, .decimation = 1});
  std::vector<float> turned(40, 1000.0f);
  std::fill(turned.begin() + 1, turned.begin() + 5, -8000.0f);
  edges.clear();
  back.Process(turned, edges);
  ASSERT_FALSE(edges.empty());
  EXPECT_NEAR(edges[0].sample_position, 5 + 8, 1e-9);
}

}  // namespace
}  // namespace orvex::receiver
