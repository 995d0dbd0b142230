#include "platform/receiver/dsp/fm_interface.h"

#include <gtest/gtest.h>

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

// A continuous-phase FM signal: `hz(t)` at each sample.
template <typename Frequency>
std::vector<float> Fm(double rate_hz, double seconds, Frequency hz, double amplitude = 0.5) {
  std::vector<float> out(static_cast<std::size_t>(seconds * rate_hz));
  double phase = 0;
  for (std::size_t n = 0; n < out.size(); ++n) {
    phase += 2 * std::numbers::pi * hz(static_cast<double>(n) / rate_hz) / rate_hz;
    out[n] = static_cast<float>(amplitude * std::sin(phase));
  }
  return out;
}

std::vector<TimedEdge> Convert(ReceiverInterface& interface, const std::vector<float>& audio,
                               double rate_hz) {
  return ToTimed(testing::ConvertInPieces(interface, audio), rate_hz);
}

FmInterface HfFm(double rate_hz) {
  return FmInterface({.sample_rate_hz = rate_hz, .black_hz = 1500, .white_hz = 2300});
}

class FmToneTest : public ::testing::TestWithParam<double> {};

TEST_P(FmToneTest, EveryPeriodOfASteadyToneIsThatTone) {
  const double rate_hz = GetParam();
  for (const double tone_hz : {1500.0, 1900.0, 2300.0}) {
    SCOPED_TRACE(tone_hz);
    FmInterface fm = HfFm(rate_hz);
    const auto edges = Convert(fm, Fm(rate_hz, 0.5, [&](double) { return tone_hz; }), rate_hz);
    for (const bool both : {false, true}) {
      // Regenerated edges carry no crossing noise: every interval, within a
      // timer tick of the tone's own period.
      const std::vector<double> f = EdgeFrequencies(edges, both, Ms(30));
      ASSERT_GT(f.size(), 100u);
      for (const double hz : f)
        ASSERT_NEAR(hz, tone_hz, tone_hz * tone_hz / testing::kTimerHz * (both ? 2.5 : 1.5));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Rates, FmToneTest, ::testing::Values(7119.0, 8000.0, 11025.0, 48000.0));

TEST(FmInterfaceTest, RisingAndFallingEdgesAlternateFromLow) {
  FmInterface fm = HfFm(11025);
  const auto edges = Convert(fm, Fm(11025, 0.2, [](double) { return 2000.0; }), 11025);
  ASSERT_GT(edges.size(), 100u);
  for (std::size_t i = 0; i < edges.size(); ++i)
    ASSERT_EQ(edges[i].high, i % 2 == 0) << i;
}

class FmStepTest : public ::testing::TestWithParam<double> {};

TEST_P(FmStepTest, AStepStaysWhereItWasAndSharp) {
  // Black for 100 ms, then white. The periods before the step read black,
  // those after it white (each within one of the receiver's levels, 53 Hz):
  // black up to the step, white within two pixels of it (a pixel is 0.78 ms
  // at 120 lines a minute; the period that holds the step is neither).
  const double rate_hz = GetParam();
  constexpr double kStepMs = 100;
  constexpr double kLevelHz = 800.0 / 15;
  FmInterface fm = HfFm(rate_hz);
  const auto edges = Convert(
      fm, Fm(rate_hz, 0.2, [](double t) { return t < kStepMs / 1000 ? 1500.0 : 2300.0; }), rate_hz);
  pc::MachineTime last_black = 0;
  pc::MachineTime first_white = pc::kNever;
  pc::MachineTime previous = -1;
  for (const TimedEdge& e : edges) {
    if (!e.high) continue;
    if (previous >= 0 && e.time > Ms(30)) {
      const double hz = 1e9 / static_cast<double>(e.time - previous);
      if (std::abs(hz - 1500) < kLevelHz) last_black = e.time;
      if (std::abs(hz - 2300) < kLevelHz && first_white == pc::kNever) first_white = e.time;
    }
    previous = e.time;
  }
  std::printf("%.0f Hz: last black period ends %.2f ms, first white one %.2f ms after the step\n",
              rate_hz, (static_cast<double>(last_black) - Ms(kStepMs)) / 1e6,
              (static_cast<double>(first_white) - Ms(kStepMs)) / 1e6);
  EXPECT_NEAR(static_cast<double>(last_black), Ms(kStepMs), Ms(0.5));
  EXPECT_NEAR(static_cast<double>(first_white), Ms(kStepMs), Ms(1.6));
  EXPECT_GT(first_white, last_black);
}

INSTANTIATE_TEST_SUITE_P(Rates, FmStepTest, ::testing::Values(8000.0, 11025.0, 48000.0));

// The share of the intervals that read more than one of the receiver's 16
// levels (53 Hz of the 800 Hz band) away from `hz`.
double ShareOffByALevel(const std::vector<double>& f, double hz) {
  constexpr double kLevelHz = 800.0 / 15;
  std::size_t off = 0;
  for (const double v : f)
    off += std::abs(v - hz) > kLevelHz;
  return static_cast<double>(off) / static_cast<double>(f.size());
}

TEST(FmInterfaceTest, NoiseIsSmoothedAway) {
  // A steady grey at 10 dB: the periods of the regenerated edges scatter far
  // less than the audio's own zero crossings do.
  constexpr double kRate = 11025;
  std::vector<float> audio = Fm(kRate, 1, [](double) { return 1900.0; });
  std::uint32_t state = 12345;
  for (float& x : audio) {
    // A small generator of its own keeps the test's noise fixed.
    double sum = 0;
    for (int k = 0; k < 12; ++k) {
      state = state * 1664525u + 1013904223u;
      sum += static_cast<double>(state) / 4294967296.0;
    }
    x += static_cast<float>((sum - 6) * 0.5 / std::sqrt(2 * 10.0));
  }
  FmInterface fm = HfFm(kRate);
  const auto fm_edges = Convert(fm, audio, kRate);
  Squarer squarer({.sample_rate_hz = kRate, .band = FaxBand(1500, 2300)});
  const auto squared = Convert(squarer, audio, kRate);
  const std::vector<double> f = EdgeFrequencies(fm_edges, false, Ms(30));
  ASSERT_GT(f.size(), 1000u);
  const double fm_off = ShareOffByALevel(f, 1900);
  const double squarer_off = ShareOffByALevel(EdgeFrequencies(squared, false, Ms(30)), 1900);
  std::printf("1900 Hz at 10 dB, periods off by more than a level: fm %.2f%%, squarer %.2f%%\n",
              100 * fm_off, 100 * squarer_off);
  EXPECT_NEAR(MeanFrequency(fm_edges, false, Ms(30)), 1900, 5);
  EXPECT_LT(fm_off, 0.08);
  EXPECT_LT(fm_off, squarer_off / 4);
}

TEST(FmInterfaceTest, SilenceGivesNoEdges) {
  FmInterface fm = HfFm(8000);
  std::vector<SquaredEdge> edges;
  fm.Process(std::vector<float>(8000), edges);
  const std::vector<float> hiss = Fm(
      8000, 1, [](double) { return 1900.0; }, 0.001);
  fm.Process(hiss, edges);
  EXPECT_TRUE(edges.empty());
}

TEST(FmInterfaceTest, ResetStartsANewStream) {
  const std::vector<float> audio =
      Fm(8000, 0.3, [](double t) { return t < 0.1 ? 1500.0 : 2200.0; });
  FmInterface fm = HfFm(8000);
  const auto first = Convert(fm, audio, 8000);
  fm.Reset();
  const auto second = Convert(fm, audio, 8000);
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace orvex::receiver
