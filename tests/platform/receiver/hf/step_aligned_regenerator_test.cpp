// The HF interface's regenerator on frequencies made by hand: cycles end
// at the sharp steps of thin stripes, within their bounds; wide areas and
// slow changes keep the integrating oscillator's cycles.
#include "platform/receiver/hf/step_aligned_regenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/receiver/dsp/edge_regenerator.h"

namespace orvex::receiver {
namespace {

constexpr double kRate = 5512.5;  // values a second, as at 11025 Hz
constexpr double kBlack = 1500;
constexpr double kWhite = 2300;
constexpr double kPixelS = 60.0 / (120 * 640);  // a station pixel at 120 lpm
constexpr double kLevelHz = (kWhite - kBlack) / 15;

StepAlignedParams Params() {
  return {.sample_rate_hz = kRate,
          .decimation = 1,
          .first_position = 0,
          .low_hz = kBlack + 100,
          .high_hz = kWhite - 100,
          .sharpest_s = 0.00042,
          .ahead_values = 4,
          .shortest_stretch_s = 0.007,
          .most_stretch = 1.7};
}

// `hz(t)` at every value for `seconds`.
std::vector<float> Values(double seconds, const std::function<double(double)>& hz) {
  std::vector<float> v(static_cast<std::size_t>(seconds * kRate));
  for (std::size_t k = 0; k < v.size(); ++k)
    v[k] = static_cast<float>(hz(static_cast<double>(k) / kRate));
  return v;
}

// The edges, the values given in blocks of the sizes that `piece` cycles
// through.
std::vector<SquaredEdge> Regenerate(const StepAlignedParams& params, const std::vector<float>& v,
                                    std::size_t piece = 1024) {
  StepAlignedRegenerator regenerator(params);
  std::vector<SquaredEdge> edges;
  for (std::size_t at = 0; at < v.size(); piece = piece * 7 % 613 + 1) {
    const std::size_t n = std::min(piece, v.size() - at);
    regenerator.Process(std::span(v).subspan(at, n), edges);
    at += n;
  }
  return edges;
}

// What the receiver reads at time `t` (s): the frequency of the cycle
// between the rising edges around it, 0 outside them.
double ReadAt(const std::vector<SquaredEdge>& edges, double t) {
  double previous = -1;
  for (const SquaredEdge& e : edges) {
    if (!e.high) continue;
    const double at = e.sample_position / kRate;
    if (at >= t) return previous < 0 ? 0 : 1 / (at - previous);
    previous = at;
  }
  return 0;
}

// The share of the times in [from, to) whose reading, held to black and
// white as the receiver's levels are, lies more than a level from `sent`
// (as the values give it: each from its own time to the next one's).
double ShareOff(const std::vector<SquaredEdge>& edges, const std::function<double(double)>& sent,
                double from, double to) {
  int off = 0, all = 0;
  for (double t = from; t < to; t += 0.00001, ++all) {
    const double read = std::clamp(ReadAt(edges, t), kBlack, kWhite);
    const double value_time = std::floor(t * kRate) / kRate;
    if (std::abs(read - std::clamp(sent(value_time), kBlack, kWhite)) > kLevelHz) ++off;
  }
  return static_cast<double>(off) / all;
}

// Stripes one station pixel wide, black and white, beginning at 20 ms.
double Stripes(double t) {
  if (t < 0.02) return kWhite;
  return static_cast<long>((t - 0.02) / kPixelS) % 2 == 0 ? kBlack : kWhite;
}

TEST(StepAlignedRegeneratorTest, ThinStripesReadTheirOwnEndsWhereIntegratingBlursThem) {
  const auto values = Values(0.2, Stripes);
  const auto aligned = Regenerate(Params(), values);
  StepAlignedParams off = Params();
  off.align = false;
  const auto integrated = Regenerate(off, values);
  const double aligned_off = ShareOff(aligned, Stripes, 0.03, 0.19);
  const double integrated_off = ShareOff(integrated, Stripes, 0.03, 0.19);
  std::printf(
      "1-pixel stripes, times read more than a level off: aligned %.1f%%, integrated %.1f%%\n",
      100 * aligned_off, 100 * integrated_off);
  // Some cycles stay as they run where ending them would stretch one too
  // far (a white stripe of just over two cycles).
  EXPECT_LT(aligned_off, 0.15);
  EXPECT_GT(integrated_off, 0.4);
}

TEST(StepAlignedRegeneratorTest, NoCycleIsStretchedBeyondItsBound) {
  // However the stripes fall against the cycles, every cycle reads within
  // the bound of the picture's ends.
  for (const double width_pixels : {1.0, 1.3, 1.7, 2.0, 2.5, 3.0}) {
    const auto hz = [width_pixels](double t) {
      return static_cast<long>(t / (width_pixels * kPixelS)) % 2 == 0 ? kBlack : kWhite;
    };
    const auto edges = Regenerate(Params(), Values(0.1, hz));
    double previous = -1;
    for (const SquaredEdge& e : edges) {
      if (!e.high) continue;
      if (previous >= 0) {
        const double read = kRate / (e.sample_position - previous);
        ASSERT_GE(read, kBlack / 1.7 - 1) << width_pixels << " px at " << e.sample_position;
        ASSERT_LE(read, kWhite * 1.7 + 1) << width_pixels << " px at " << e.sample_position;
      }
      previous = e.sample_position;
    }
  }
}

TEST(StepAlignedRegeneratorTest, AWideAreaAndASlowChangeKeepTheIntegratingCycles) {
  // A step after 50 ms of black, and a ramp from black to white over 5 ms:
  // the same edges as the integrating oscillator's (the same rising edges,
  // and so the same readings), but for the step's own cycle.
  const struct {
    const char* name;
    std::function<double(double)> hz;
  } cases[] = {{"wide area", [](double t) { return t < 0.05 ? kBlack : kWhite; }},
               {"slow change", [](double t) {
                  return kBlack + (kWhite - kBlack) * std::clamp((t - 0.03) / 0.005, 0.0, 1.0);
                }}};
  for (const auto& c : cases) {
    const auto values = Values(0.08, c.hz);
    const auto aligned = Regenerate(Params(), values);
    EdgeRegenerator integrating({.sample_rate_hz = kRate, .decimation = 1});
    std::vector<SquaredEdge> integrated;
    integrating.Process(values, integrated);
    ASSERT_GE(aligned.size(), 100u) << c.name;
    // The aligned regenerator holds its last edges back until values after
    // them come.
    for (std::size_t i = 0; i + 4 < aligned.size(); ++i) {
      ASSERT_LT(i, integrated.size()) << c.name;
      EXPECT_NEAR(aligned[i].sample_position, integrated[i].sample_position, 1e-6)
          << c.name << ", edge " << i;
      EXPECT_EQ(aligned[i].high, integrated[i].high) << c.name << ", edge " << i;
    }
  }
}

TEST(StepAlignedRegeneratorTest, TheEdgesDoNotDependOnTheBlocks) {
  const auto values = Values(0.1, Stripes);
  const auto whole = Regenerate(Params(), values, values.size());
  const auto pieces = Regenerate(Params(), values, 3);
  ASSERT_EQ(whole.size(), pieces.size());
  for (std::size_t i = 0; i < whole.size(); ++i) {
    EXPECT_DOUBLE_EQ(whole[i].sample_position, pieces[i].sample_position) << i;
    EXPECT_EQ(whole[i].high, pieces[i].high) << i;
  }
  // The edges alternate and keep their order.
  for (std::size_t i = 1; i < whole.size(); ++i) {
    EXPECT_NE(whole[i].high, whole[i - 1].high) << i;
    EXPECT_GE(whole[i].sample_position, whole[i - 1].sample_position) << i;
  }
}

TEST(StepAlignedRegeneratorTest, NoSignalMakesNoEdgesAndAResetStartsAfresh) {
  StepAlignedRegenerator regenerator(Params());
  std::vector<SquaredEdge> edges;
  const std::vector<float> quiet(2000, 0.0f);
  regenerator.Process(quiet, edges);
  EXPECT_TRUE(edges.empty());
  const auto values = Values(0.05, Stripes);
  regenerator.Process(values, edges);
  ASSERT_FALSE(edges.empty());
  EXPECT_TRUE(edges.front().high);
  regenerator.Reset();
  std::vector<SquaredEdge> again;
  regenerator.Process(values, again);
  const auto fresh = Regenerate(Params(), values, values.size());
  ASSERT_EQ(again.size(), fresh.size());
  for (std::size_t i = 0; i < again.size(); ++i)
    EXPECT_DOUBLE_EQ(again[i].sample_position, fresh[i].sample_position) << i;
}

}  // namespace
}  // namespace orvex::receiver
