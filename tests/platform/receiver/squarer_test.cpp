/*
 * Checks that squaring a sine keeps its frequency. Tone makes the samples, Square passes them
 * through one Squarer in pieces of changing size, and ToTimed turns the edges into timer times.
 * The test then compares the mean frequency, and for lower tones each interval too, with the tone
 * that went in.
 */
#include "platform/receiver/squarer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "platform/receiver/edge_timing.h"

namespace orvex::receiver {
namespace {

using testing::EdgeFrequencies;
using testing::MeanFrequency;
using testing::ToTimed;

// The length is cut to whole samples, so 0.5 s at 11025 Hz gives 5512. The phase of 0.3 rad keeps
// the first sample off a zero crossing.
std::vector<float> Tone(double tone_hz, double rate_hz, double seconds, double amplitude = 0.5,
                        double offset = 0) {
  std::vector<float> out(static_cast<std::size_t>(seconds * rate_hz));
  for (std::size_t n = 0; n < out.size(); ++n)
    out[n] = static_cast<float>(
        offset + amplitude * std::sin(2 * std::numbers::pi * tone_hz * n / rate_hz + 0.3));
  return out;
}

std::vector<SquaredEdge> Square(const std::vector<float>& audio, double rate_hz,
                                BandEdges band = {}) {
  Squarer squarer({.sample_rate_hz = rate_hz, .band = band});
  std::vector<SquaredEdge> edges;
  // Uneven pieces, as a sound card delivers them.
  std::size_t at = 0;
  // The sizes run 317, 221, 1548, 842 and so on; the + 1 keeps a piece from being empty, which
  // would stall the loop.
  for (std::size_t piece = 317; at < audio.size(); piece = piece * 7 % 1999 + 1) {
    const std::size_t n = std::min(piece, audio.size() - at);
    squarer.Process(std::span(audio).subspan(at, n), edges);
    at += n;
  }
  return edges;
}

// Edges from the first 50 ms are left out of the measurements.
constexpr pc::MachineTime kSettle = 50 * pc::kNanosPerMilli;

struct ToneCase {
  double rate_hz;
  double tone_hz;
};

class SquarerToneTest : public ::testing::TestWithParam<ToneCase> {};

TEST_P(SquarerToneTest, EdgeIntervalsReadTheToneBack) {
  const auto [rate_hz, tone_hz] = GetParam();
  const auto edges = ToTimed(Square(Tone(tone_hz, rate_hz, 0.5), rate_hz), rate_hz);
  for (const bool both : {false, true}) {
    SCOPED_TRACE(both ? "every edge" : "rising edges");
    const double mean = MeanFrequency(edges, both, kSettle);
    EXPECT_NEAR(mean, tone_hz, 0.005 * tone_hz);
    // Every single interval, not just their mean, is close: the picture is
    // made of single periods. Away from the Nyquist frequency the crossings
    // are placed well within a timer tick or two.
    if (tone_hz < 0.3 * rate_hz) {
      // Two timer ticks as a share of the interval, on top of 0.5%. With both edges the interval
      // is half a period, so the same two ticks weigh twice as much.
      const double allowed = 0.005 + 2.0 / (testing::kTimerHz / tone_hz / (both ? 2 : 1));
      for (const double f : EdgeFrequencies(edges, both, kSettle))
        ASSERT_NEAR(f, tone_hz, allowed * tone_hz);
    }
  }
}

// Tones from 0.46 of the rate up are dropped: 8000 Hz stops at 3680 Hz and loses 4000 and 5000,
// while 11025 Hz reaches 5071.5 Hz and keeps all ten.
std::vector<ToneCase> ToneCases() {
  std::vector<ToneCase> cases;
  for (const double rate : {8000.0, 11025.0, 48000.0})
    for (const double tone :
         {300.0, 450.0, 1000.0, 1500.0, 1900.0, 2300.0, 3000.0, 3500.0, 4000.0, 5000.0})
      if (tone < 0.46 * rate) cases.push_back({rate, tone});
  return cases;
}

// Gives names such as 8000Hz_300Hz; GoogleTest needs them unique and free of dots, hence the casts
// to int.
std::string ToneCaseName(const ::testing::TestParamInfo<ToneCase>& tone_case) {
  return std::to_string(static_cast<int>(tone_case.param.rate_hz)) + "Hz_" +
         std::to_string(static_cast<int>(tone_case.param.tone_hz)) + "Hz";
}

INSTANTIATE_TEST_SUITE_P(Tones, SquarerToneTest, ::testing::ValuesIn(ToneCases()), ToneCaseName);

}  // namespace
}  // namespace orvex::receiver
