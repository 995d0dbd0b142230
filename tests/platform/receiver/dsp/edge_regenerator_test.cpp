#include "platform/receiver/dsp/edge_regenerator.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvex::receiver {
namespace {

TEST(EdgeRegeneratorTest, ASteadyFrequencyGivesEvenlySpacedEdges) {
  // 1000 Hz at 8000 values a second: a rising edge every 8 values, the
  // falling one half way between, the first rising half a cycle in.
  EdgeRegenerator vco({.sample_rate_hz = 8000, .decimation = 1});
  std::vector<SquaredEdge> edges;
  vco.Process(std::vector<float>(80, 1000.0f), edges);
  ASSERT_EQ(edges.size(), 20u);
  for (std::size_t i = 0; i < edges.size(); ++i) {
    EXPECT_EQ(edges[i].high, i % 2 == 0);
    EXPECT_NEAR(edges[i].sample_position, 4.0 * static_cast<double>(i + 1), 1e-9) << i;
  }
}

TEST(EdgeRegeneratorTest, EdgesFallBetweenValuesWhereThePhaseCrossesAHalfCycle) {
  // 3000 Hz then 1000 Hz: the phase runs 0, 0.375, 0.5 (the rise at value
  // 1 + (0.5 - 0.375) / 0.125 = 2), 0.625, ... 1.0 (the fall at 6).
  EdgeRegenerator vco({.sample_rate_hz = 8000, .decimation = 1});
  std::vector<SquaredEdge> edges;
  vco.Process(std::vector<float>{3000, 1000, 1000, 1000, 1000, 1000}, edges);
  ASSERT_EQ(edges.size(), 2u);
  EXPECT_TRUE(edges[0].high);
  EXPECT_NEAR(edges[0].sample_position, 2.0, 1e-9);
  EXPECT_FALSE(edges[1].high);
  EXPECT_NEAR(edges[1].sample_position, 6.0, 1e-9);
}

TEST(EdgeRegeneratorTest, PositionsAreInInputSamples) {
  // Values decimated by 6, the first of them standing for input sample -12.
  EdgeRegenerator vco({.sample_rate_hz = 8000, .decimation = 6, .first_position = -12});
  std::vector<SquaredEdge> edges;
  vco.Process(std::vector<float>(16, 1000.0f), edges);
  ASSERT_EQ(edges.size(), 4u);
  EXPECT_NEAR(edges[0].sample_position, 4 * 6 - 12, 1e-9);
  EXPECT_NEAR(edges[1].sample_position, 8 * 6 - 12, 1e-9);
}

TEST(EdgeRegeneratorTest, NoSignalHoldsThePhase) {
  EdgeRegenerator vco({.sample_rate_hz = 8000, .decimation = 1});
  std::vector<SquaredEdge> edges;
  std::vector<float> values(40, 1000.0f);
  std::fill(values.begin() + 2, values.begin() + 30, 0.0f);
  vco.Process(values, edges);
  // Two values of phase before the gap, the rest after it: the first edge
  // half a cycle (4 values) of signal in, at value 30 + 2.
  ASSERT_FALSE(edges.empty());
  EXPECT_NEAR(edges[0].sample_position, 32.0, 1e-9);
}

}  // namespace
}  // namespace orvex::receiver
