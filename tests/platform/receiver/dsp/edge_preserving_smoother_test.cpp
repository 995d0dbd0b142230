/*
 * Feeds the smoother made-up series of values and compares what comes out with the input six
 * places earlier. Steps, thin lines and gaps of zero must come through exactly, so those checks
 * use equality; only the noise test allows the values to change, and it compares variances. Smooth
 * builds a new smoother for each call, so no state passes between tests, while the reset test
 * keeps one smoother for two runs.
 */
#include "platform/receiver/dsp/edge_preserving_smoother.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace orvex::receiver {
namespace {

constexpr int kWindow = 13;
// 13 / 2 gives 6: a value entering at index 200 is expected at index 206, with six values on
// either side of it in the window.
constexpr int kDelay = kWindow / 2;

std::vector<float> Smooth(const std::vector<float>& in, SmootherParams params = {}) {
  // Overwrites any window the caller set, so that kDelay holds for each result.
  params.window_samples = kWindow;
  EdgePreservingSmoother smoother(params);
  std::vector<float> out(in.size());
  // In two pieces: the window carries over.
  const std::size_t half = in.size() / 2;
  smoother.Process(std::span(in).first(half), std::span(out).first(half));
  smoother.Process(std::span(in).subspan(half), std::span(out).subspan(half));
  return out;
}

// Black (1500) for `black` values, then white (2300), after a lead of white.
std::vector<float> Pattern(std::size_t lead, std::size_t black, std::size_t tail) {
  std::vector<float> v(lead, 2300.0f);
  v.insert(v.end(), black, 1500.0f);
  v.insert(v.end(), tail, 2300.0f);
  return v;
}

TEST(EdgePreservingSmootherTest, AStepIsNeverAveragedAcross) {
  std::vector<float> in(200, 1500.0f);
  in.insert(in.end(), 200, 2300.0f);
  const std::vector<float> out = Smooth(in);
  ASSERT_EQ(out.size(), in.size());
  // out[k] stands for in[k - delay]: the same step, only later.
  for (std::size_t k = 150; k < 350; ++k)
    ASSERT_EQ(out[k], in[k - kDelay]) << k;
}

TEST(EdgePreservingSmootherTest, AThinLineKeepsItsDepthAndWidth) {
  // Lines of one, two and three values, black in white.
  for (const std::size_t width : {1u, 2u, 3u}) {
    SCOPED_TRACE(width);
    const std::vector<float> in = Pattern(100, width, 100);
    const std::vector<float> out = Smooth(in);
    for (std::size_t k = 50; k < 190; ++k)
      ASSERT_EQ(out[k + kDelay], in[k]) << k;
  }
}

TEST(EdgePreservingSmootherTest, NoiseInAFlatAreaIsAveraged) {
  std::vector<float> in(4000);
  // Unsigned arithmetic wraps, so the series is the same on each run. The shift leaves 24 bits,
  // which a float holds exactly; dividing by 2^24 gives 0 up to 1, so the noise lies from -60 up
  // to 60.
  std::uint32_t state = 1;
  double in_variance = 0;
  for (float& v : in) {
    state = state * 1664525u + 1013904223u;
    const float noise = (static_cast<float>(state >> 8) / 16777216.0f - 0.5f) * 120;
    v = 1900 + noise;
    in_variance += noise * noise;
  }
  const std::vector<float> out = Smooth(in);
  double out_variance = 0;
  // The first 1000 outputs are left out to keep the start-up out of the figure, hence the divisor
  // of 3000 below.
  for (std::size_t k = 1000; k < out.size(); ++k)
    out_variance += (out[k] - 1900.0) * (out[k] - 1900.0);
  in_variance /= static_cast<double>(in.size());
  out_variance /= static_cast<double>(out.size() - 1000);
  // Most of the window is averaged: the noise power falls several times.
  EXPECT_LT(out_variance, in_variance / 4);
}

TEST(EdgePreservingSmootherTest, NoSignalStaysNoSignal) {
  std::vector<float> in(100, 0.0f);
  in.insert(in.end(), 100, 2000.0f);
  in.insert(in.end(), 100, 0.0f);
  const std::vector<float> out = Smooth(in);
  // Covers indexes 0 to 105: the start-up outputs must be zero as well.
  for (std::size_t k = 0; k < 100 + kDelay; ++k)
    ASSERT_EQ(out[k], 0.0f) << k;
  for (std::size_t k = 100 + kDelay; k < 200 + kDelay; ++k)
    ASSERT_EQ(out[k], 2000.0f) << k;
  for (std::size_t k = 200 + kDelay; k < out.size(); ++k)
    ASSERT_EQ(out[k], 0.0f) << k;
}

TEST(EdgePreservingSmootherTest, ResetForgetsTheStream) {
  EdgePreservingSmoother smoother({.window_samples = kWindow});
  const std::vector<float> in = Pattern(40, 5, 40);
  std::vector<float> first(in.size());
  std::vector<float> second(in.size());
  smoother.Process(in, first);
  smoother.Reset();
  smoother.Process(in, second);
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace orvex::receiver
