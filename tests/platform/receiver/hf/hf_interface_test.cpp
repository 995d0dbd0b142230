/*
 * Feeds synthetic fax audio to the HF interface and checks the edges that come out. Fm makes the
 * signal, Convert passes it through an interface and turns sample positions into times, and
 * frequencies are then read from the spacing of those edges. Each test makes its own interface, so
 * no filter state or stream position passes between tests. Frequency measurements leave out the
 * first 30 ms, so the start of the stream does not count.
 */
#include "platform/receiver/hf/hf_interface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/receiver/dsp/band_pass.h"
#include "platform/receiver/dsp/squarer.h"
#include "platform/receiver/edge_timing.h"

namespace orvex::receiver {
namespace {

using testing::EdgeFrequencies;
using testing::MeanFrequency;
using testing::Ms;
using testing::TimedEdge;
using testing::ToTimed;

// The 800 Hz from black to white in 15 steps, about 53.3 Hz each.
constexpr double kLevelHz = 800.0 / 15;  // one of the receiver's levels

// A continuous-phase FM signal: `hz(t)` at each sample.
template <typename Frequency>
std::vector<float> Fm(double rate_hz, double seconds, Frequency hz, double amplitude = 0.5) {
  std::vector<float> out(static_cast<std::size_t>(seconds * rate_hz));
  double phase = 0;
  for (std::size_t n = 0; n < out.size(); ++n) {
    // Summing the phase keeps the wave unbroken when hz changes. Computing sin(2 pi hz(t) t)
    // instead would make the phase jump at a step, adding a false crossing or a long gap there.
    phase += 2 * std::numbers::pi * hz(static_cast<double>(n) / rate_hz) / rate_hz;
    out[n] = static_cast<float>(amplitude * std::sin(phase));
  }
  return out;
}

std::vector<TimedEdge> Convert(ReceiverInterface& interface, const std::vector<float>& audio,
                               double rate_hz) {
  // rate_hz must be the rate the interface was made with, or the times, and the frequencies read
  // from them, are scaled wrongly.
  return ToTimed(testing::ConvertInPieces(interface, audio), rate_hz);
}

HfInterface Hf(double rate_hz) {
  return HfInterface({.sample_rate_hz = rate_hz, .black_hz = 1500, .white_hz = 2300});
}

class HfToneTest : public ::testing::TestWithParam<double> {};

TEST_P(HfToneTest, EveryPeriodOfASteadyToneIsThatTone) {
  const double rate_hz = GetParam();
  for (const double tone_hz : {1500.0, 1900.0, 2300.0}) {
    SCOPED_TRACE(tone_hz);
    HfInterface hf = Hf(rate_hz);
    const auto edges = Convert(hf, Fm(rate_hz, 0.5, [&](double) { return tone_hz; }), rate_hz);
    for (const bool both : {false, true}) {
      const std::vector<double> f = EdgeFrequencies(edges, both, Ms(30));
      // Keeps the loop below from passing on too few readings: 1500 Hz for 0.47 s should give
      // about 700 periods.
      ASSERT_GT(f.size(), 100u);
      // As f = 1/T, a period wrong by 1/kTimerHz seconds shifts the reading by about f * f /
      // kTimerHz, so the tolerance grows with the square of the tone.
      for (const double hz : f)
        ASSERT_NEAR(hz, tone_hz, tone_hz * tone_hz / testing::kTimerHz * (both ? 2.5 : 1.5));
    }
  }
}

// At 7119 Hz a 2300 Hz cycle spans only about 3.1 samples, so edges have to be placed between
// samples to pass.
INSTANTIATE_TEST_SUITE_P(Rates, HfToneTest, ::testing::Values(7119.0, 8000.0, 11025.0, 48000.0));

TEST(HfInterfaceTest, RisingAndFallingEdgesAlternateFromLow) {
  HfInterface hf = Hf(11025);
  const auto edges = Convert(hf, Fm(11025, 0.2, [](double) { return 2000.0; }), 11025);
  ASSERT_GT(edges.size(), 100u);
  for (std::size_t i = 0; i < edges.size(); ++i)
    ASSERT_EQ(edges[i].high, i % 2 == 0) << i;
}

class HfStepTest : public ::testing::TestWithParam<double> {};

TEST_P(HfStepTest, AStepStaysWhereItWasAndSharp) {
  // Black for 100 ms, then white: black periods up to within a pixel of
  // the step (a pixel is 0.78 ms at 120 lines a minute), white ones within
  // two pixels of it. Every stage's delay is taken back, so the step is
  // where the audio has it; the linear-phase low-pass spreads it evenly
  // either side.
  const double rate_hz = GetParam();
  constexpr double kStepMs = 100;
  HfInterface hf = Hf(rate_hz);
  const auto edges = Convert(
      hf, Fm(rate_hz, 0.2, [](double t) { return t < kStepMs / 1000 ? 1500.0 : 2300.0; }), rate_hz);
  pc::MachineTime last_black = 0;
  pc::MachineTime first_white = pc::kNever;
  pc::MachineTime previous = -1;
  for (const TimedEdge& e : edges) {
    if (!e.high) continue;
    if (previous >= 0 && e.time > Ms(30)) {
      const double hz = 1e9 / static_cast<double>(e.time - previous);
      // Overwritten by each later match, while first_white keeps its first. A period across the
      // step that reads between the two bands, say 1900 Hz, counts as neither.
      if (std::abs(hz - 1500) < kLevelHz) last_black = e.time;
      if (std::abs(hz - 2300) < kLevelHz && first_white == pc::kNever) first_white = e.time;
    }
    previous = e.time;
  }
  std::printf("%.0f Hz: last black period ends %.2f ms, first white one %.2f ms after the step\n",
              rate_hz, (static_cast<double>(last_black) - Ms(kStepMs)) / 1e6,
              (static_cast<double>(first_white) - Ms(kStepMs)) / 1e6);
  EXPECT_NEAR(static_cast<double>(last_black), Ms(kStepMs), Ms(0.78));
  EXPECT_NEAR(static_cast<double>(first_white), Ms(kStepMs), Ms(1.6));
  EXPECT_GT(first_white, last_black);
}

INSTANTIATE_TEST_SUITE_P(Rates, HfStepTest, ::testing::Values(7119.0, 11025.0, 48000.0));

// The share of the intervals that read more than one level away from `hz`.
double ShareOffByALevel(const std::vector<double>& f, double hz) {
  std::size_t off = 0;
  for (const double v : f)
    off += std::abs(v - hz) > kLevelHz;
  // f must not be empty: 0 / 0 gives NaN, which fails any less-than check.
  return static_cast<double>(off) / static_cast<double>(f.size());
}

TEST(HfInterfaceTest, NoiseIsSmoothedAway) {
  // A steady grey at 10 dB: the regenerated periods scatter far less than
  // the audio's own zero crossings do.
  constexpr double kRate = 11025;
  std::vector<float> audio = Fm(kRate, 1, [](double) { return 1900.0; });
  std::uint32_t state = 12345;
  for (float& x : audio) {
    double sum = 0;
    for (int k = 0; k < 12; ++k) {
      state = state * 1664525u + 1013904223u;
      sum += static_cast<double>(state) / 4294967296.0;
    }
    // Twelve uniform values sum to mean 6 and variance 1, close to Gaussian. The tone's power is
    // 0.5 * 0.5 / 2 = 0.125 and the noise's 0.25 / 20 = 0.0125, a ratio of 10, or 10 dB.
    x += static_cast<float>((sum - 6) * 0.5 / std::sqrt(2 * 10.0));
  }
  HfInterface hf = Hf(kRate);
  const auto hf_edges = Convert(hf, audio, kRate);
  Squarer squarer({.sample_rate_hz = kRate, .band = FaxBand(1500, 2300)});
  const auto squared = Convert(squarer, audio, kRate);
  const std::vector<double> f = EdgeFrequencies(hf_edges, false, Ms(30));
  ASSERT_GT(f.size(), 1000u);
  const double hf_off = ShareOffByALevel(f, 1900);
  const double squarer_off = ShareOffByALevel(EdgeFrequencies(squared, false, Ms(30)), 1900);
  std::printf("1900 Hz at 10 dB, periods off by more than a level: hf %.2f%%, squarer %.2f%%\n",
              100 * hf_off, 100 * squarer_off);
  EXPECT_NEAR(MeanFrequency(hf_edges, false, Ms(30)), 1900, 5);
  EXPECT_LT(hf_off, squarer_off / 4);
}

TEST(HfInterfaceTest, SilenceGivesNoEdges) {
  HfInterface hf = Hf(8000);
  std::vector<SquaredEdge> edges;
  hf.Process(std::vector<float>(8000), edges);
  // Not quite silence: a mid-band tone 500 times weaker than Fm's default must also count as no
  // signal.
  hf.Process(Fm(
                 8000, 1, [](double) { return 1900.0; }, 0.001),
             edges);
  EXPECT_TRUE(edges.empty());
}

TEST(HfInterfaceTest, ResetStartsANewStream) {
  const std::vector<float> audio =
      Fm(8000, 0.3, [](double t) { return t < 0.1 ? 1500.0 : 2200.0; });
  HfInterface hf = Hf(8000);
  const auto first = Convert(hf, audio, 8000);
  hf.Reset();
  // The first pass ended at 2200 Hz and this one begins at 1500 Hz, so filter state or a position
  // left over would show in the exact comparison.
  const auto second = Convert(hf, audio, 8000);
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace orvex::receiver
