#include "platform/receiver/dsp/squarer.h"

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

std::vector<float> Tone(double tone_hz, double rate_hz, double seconds, double amplitude = 0.5,
                        double offset = 0) {
  std::vector<float> out(static_cast<std::size_t>(seconds * rate_hz));
  for (std::size_t n = 0; n < out.size(); ++n)
    out[n] = static_cast<float>(offset + amplitude * std::sin(2 * std::numbers::pi * tone_hz *
                                                                  static_cast<double>(n) / rate_hz +
                                                              0.3));
  return out;
}

std::vector<SquaredEdge> Square(const std::vector<float>& audio, double rate_hz,
                                BandEdges band = {}) {
  Squarer squarer({.sample_rate_hz = rate_hz, .band = band});
  return testing::ConvertInPieces(squarer, audio);
}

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
      const double allowed = 0.005 + 2.0 / (testing::kTimerHz / tone_hz / (both ? 2 : 1));
      for (const double f : EdgeFrequencies(edges, both, kSettle))
        ASSERT_NEAR(f, tone_hz, allowed * tone_hz);
    }
  }
}

std::vector<ToneCase> ToneCases() {
  std::vector<ToneCase> cases;
  for (const double rate : {8000.0, 11025.0, 48000.0})
    for (const double tone :
         {300.0, 450.0, 1000.0, 1500.0, 1900.0, 2300.0, 3000.0, 3500.0, 4000.0, 5000.0})
      if (tone < 0.46 * rate) cases.push_back({rate, tone});
  return cases;
}

std::string ToneCaseName(const ::testing::TestParamInfo<ToneCase>& tone_case) {
  return std::to_string(static_cast<int>(tone_case.param.rate_hz)) + "Hz_" +
         std::to_string(static_cast<int>(tone_case.param.tone_hz)) + "Hz";
}

INSTANTIATE_TEST_SUITE_P(Tones, SquarerToneTest, ::testing::ValuesIn(ToneCases()), ToneCaseName);

std::vector<float> WithNoise(std::vector<float> audio, double sigma, unsigned seed) {
  std::mt19937 random(seed);
  std::normal_distribution<double> normal(0, sigma);
  for (float& x : audio)
    x = static_cast<float>(x + normal(random));
  return audio;
}

TEST(SquarerTest, HysteresisRejectsSmallNoise) {
  // A low tone finely sampled crosses zero slowly; noise 30 dB below it
  // would make a bare comparator chatter at every crossing. With hysteresis
  // it moves the crossings a little but never adds an edge: every edge
  // interval is still near one (half) period of the tone.
  constexpr double kRate = 48000;
  constexpr double kTone = 300;
  const auto edges = ToTimed(Square(WithNoise(Tone(kTone, kRate, 1.0), 0.011, 1), kRate), kRate);
  for (const bool both : {false, true}) {
    EXPECT_NEAR(MeanFrequency(edges, both, kSettle), kTone, 0.005 * kTone);
    for (const double f : EdgeFrequencies(edges, both, kSettle))
      ASSERT_NEAR(f, kTone, 0.2 * kTone);
  }
}

TEST(SquarerTest, IdleInputHissGivesNoEdges) {
  constexpr double kRate = 48000;
  const std::vector<float> silence(static_cast<std::size_t>(kRate), 0.0f);
  EXPECT_TRUE(Square(WithNoise(silence, 0.0003, 2), kRate).empty());  // about -70 dBFS
}

TEST(SquarerTest, DcOffsetIsRemoved) {
  // A tone riding on a large offset: without DC removal it would never go
  // below zero. Every half period comes out equal (a symmetric comparator).
  constexpr double kRate = 8000;
  constexpr double kTone = 1500;
  for (const double offset : {0.6, -0.6}) {
    SCOPED_TRACE(offset);
    const auto edges = ToTimed(Square(Tone(kTone, kRate, 1.0, 0.2, offset), kRate), kRate);
    EXPECT_NEAR(MeanFrequency(edges, true, 4 * kSettle), kTone, 0.005 * kTone);
    for (const double f : EdgeFrequencies(edges, true, 4 * kSettle))
      ASSERT_NEAR(f, kTone, 0.02 * kTone);
  }
}

TEST(SquarerTest, FollowsAFadingSignal) {
  // The level drops by 30 dB: within a few milliseconds the threshold has
  // followed and the tone is read again.
  constexpr double kRate = 11025;
  constexpr double kTone = 2300;
  std::vector<float> audio = Tone(kTone, kRate, 1.0);
  for (std::size_t n = audio.size() / 2; n < audio.size(); ++n)
    audio[n] *= 0.0316f;
  const auto edges = ToTimed(Square(audio, kRate), kRate);
  const pc::MachineTime after_fade = 520 * pc::kNanosPerMilli;
  EXPECT_NEAR(MeanFrequency(edges, true, after_fade), kTone, 0.005 * kTone);
  for (const double f : EdgeFrequencies(edges, true, after_fade))
    ASSERT_NEAR(f, kTone, 0.02 * kTone);
}

TEST(SquarerTest, EdgesAlternateAndRiseFirst) {
  const auto edges = Square(Tone(1000, 11025, 0.2), 11025);
  ASSERT_FALSE(edges.empty());
  EXPECT_TRUE(edges.front().high);  // DSR starts low
  for (std::size_t i = 1; i < edges.size(); ++i) {
    ASSERT_NE(edges[i].high, edges[i - 1].high);
    ASSERT_GT(edges[i].sample_position, edges[i - 1].sample_position);
  }
}

TEST(SquarerTest, PiecesDoNotMatter) {
  // A sound card hands over blocks of any size; the edges must not depend on
  // where the blocks begin and end.
  const std::vector<float> audio = WithNoise(Tone(2100, 8000, 0.5, 0.3, 0.05), 0.02, 4);
  for (const BandEdges band : {BandEdges{}, FaxBand(1500, 2300)}) {
    Squarer whole_squarer({.sample_rate_hz = 8000, .band = band});
    std::vector<SquaredEdge> whole;
    whole_squarer.Process(audio, whole);
    Squarer piece_squarer({.sample_rate_hz = 8000, .band = band});
    std::vector<SquaredEdge> pieces;
    std::size_t at = 0;
    for (std::size_t piece = 1; at < audio.size(); piece = piece % 13 + 2) {
      const std::size_t n = std::min(piece, audio.size() - at);
      piece_squarer.Process(std::span(audio).subspan(at, n), pieces);
      at += n;
    }
    ASSERT_EQ(whole.size(), pieces.size());
    for (std::size_t i = 0; i < whole.size(); ++i) {
      ASSERT_EQ(whole[i].sample_position, pieces[i].sample_position) << i;
      ASSERT_EQ(whole[i].high, pieces[i].high) << i;
    }
  }
}

TEST(SquarerTest, ResetStartsClean) {
  const std::vector<float> audio = WithNoise(Tone(1700, 11025, 0.3), 0.01, 3);
  Squarer squarer({.sample_rate_hz = 11025, .band = FaxBand(1500, 2300)});
  std::vector<SquaredEdge> first;
  std::vector<SquaredEdge> second;
  squarer.Process(audio, first);
  squarer.Reset();
  squarer.Process(audio, second);
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].sample_position, second[i].sample_position);
    EXPECT_EQ(first[i].high, second[i].high);
  }
}

TEST(SquarerTest, FallingEdgesPlacedRoughlyLeaveTheRisingOnesAsTheyWere) {
  // A receiver that times rising edges only needs the falling ones just to
  // bring DSR down between them: without their interpolation the rising
  // edges come out exactly as before, and each falling one stays within a
  // sample of its exact place, between the rising edges around it.
  for (const double rate_hz : {7119.0, 11025.0, 48000.0}) {
    SCOPED_TRACE(rate_hz);
    const std::vector<float> audio = WithNoise(Tone(1900, rate_hz, 0.5), 0.05, 5);
    for (const BandEdges band : {BandEdges{}, FaxBand(1500, 2300)}) {
      Squarer exact({.sample_rate_hz = rate_hz, .band = band});
      Squarer rough({.sample_rate_hz = rate_hz, .band = band, .locate_falling = false});
      std::vector<SquaredEdge> exact_edges;
      std::vector<SquaredEdge> rough_edges;
      exact.Process(audio, exact_edges);
      rough.Process(audio, rough_edges);
      ASSERT_EQ(exact_edges.size(), rough_edges.size());
      ASSERT_GT(exact_edges.size(), 100u);
      for (std::size_t i = 0; i < exact_edges.size(); ++i) {
        ASSERT_EQ(exact_edges[i].high, rough_edges[i].high) << i;
        if (exact_edges[i].high) {
          ASSERT_EQ(exact_edges[i].sample_position, rough_edges[i].sample_position) << i;
        } else {
          ASSERT_NEAR(exact_edges[i].sample_position, rough_edges[i].sample_position, 1.0) << i;
        }
        if (i > 0) {
          ASSERT_GT(rough_edges[i].sample_position, rough_edges[i - 1].sample_position);
        }
      }
    }
  }
}

TEST(SquarerTest, BandPassKeepsTheFaxBand) {
  // With the band-pass on, tones of the fax band still read back exactly
  // and hiss far outside it is kept away from the comparator.
  constexpr double kRate = 11025;
  for (const double tone : {1500.0, 1900.0, 2300.0}) {
    SCOPED_TRACE(tone);
    const auto edges = ToTimed(Square(Tone(tone, kRate, 0.5), kRate, FaxBand(1500, 2300)), kRate);
    for (const bool both : {false, true})
      EXPECT_NEAR(MeanFrequency(edges, both, kSettle), tone, 0.005 * tone);
  }
}

}  // namespace
}  // namespace orvex::receiver
