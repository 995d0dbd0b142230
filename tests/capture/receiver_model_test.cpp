#include "capture/receiver_model.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvex {
namespace {

// The accumulator after each received line, and whether the line opened a
// row, for the increments of VGA 1:1 and EGA 5:12.
TEST(RowAccumulator, OpensARowWhenTheLinePassesOneUnit) {
  struct Step {
    std::uint16_t after_add;
    bool opens;
  };
  struct Case {
    std::uint16_t increment;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {192, {{448, true}, {384, true}, {320, true}, {256, false}, {448, true}}},
      {58, {{314, true}, {116, false}, {174, false}, {232, false}, {290, true}}},
  };
  for (const Case& c : cases) {
    RowAccumulator rows{c.increment};
    EXPECT_EQ(rows.value, 256);
    for (const Step& step : c.steps) {
      EXPECT_EQ(rows.AddLine(), step.opens) << c.increment;
      EXPECT_EQ(rows.value, step.after_add) << c.increment;
      if (step.opens) rows.TakeRow();
    }
  }
}

TEST(RowsOfLines, FollowsTheAccumulator) {
  // VGA 1:1: every fourth line is blended into the row before it.
  const std::vector<std::vector<int>> rows = RowsOfLines(8, 192);
  const std::vector<std::vector<int>> expected{{0}, {1}, {2, 3}, {4}, {5}, {6, 7}};
  EXPECT_EQ(rows, expected);
}

}  // namespace
}  // namespace orvex
