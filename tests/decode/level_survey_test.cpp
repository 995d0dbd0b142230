#include "decode/level_survey.h"

#include <gtest/gtest.h>

#include <vector>

#include "capture/sample_stream.h"

namespace orvex {
namespace {

// Phasing lines of 2000 cells: a white pulse of 100 cells, then black.
std::vector<std::uint16_t> PhasingCells(std::uint16_t black_a, std::uint16_t black_b,
                                        std::uint16_t white_a, std::uint16_t white_b) {
  std::vector<std::uint16_t> cells;
  for (int line = 0; line < 20; ++line)
    for (int g = 0; g < 2000; ++g) {
      const bool pulse = g < 100;
      cells.push_back(pulse ? (g % 2 ? white_a : white_b) : (g % 3 ? black_a : black_b));
    }
  return cells;
}

constexpr BlackWhite kRough{1450, 2350};

PhasingLines Lines() {
  PhasingLines p;
  p.pulse_colour = 1;
  p.lines_per_minute = 120;
  p.line_cells = 2000;
  p.pulse_cells = 100;
  p.lines = 18;
  return p;
}

// Black and white are the middle of their readings, one timer tick inwards,
// so that both quotients of a clean tone show as level 0 or 15.
TEST(LevelsOfPhasing, TheMiddleOfEachColourOneTickInwards) {
  const std::optional<BlackWhite> levels =
      LevelsOfPhasing(PhasingCells(1496, 1494, 2292, 2297), Lines(), kFullPeriodConstant, kRough);
  ASSERT_TRUE(levels);
  // Black's middle 1496 = 1190000 div 795 -> div 794 = 1498; white's middle
  // 2297 = div 518 -> div 519 = 2292, which both quotients reach.
  EXPECT_EQ(levels->black_hz, 1498);
  EXPECT_EQ(levels->white_hz, 2292);
  // Half periods read with half the constant: 595000 div 397 = 1498 ->
  // div 396 = 1502; 2297 = div 259 -> div 260 = 2288.
  const std::optional<BlackWhite> half =
      LevelsOfPhasing(PhasingCells(1498, 1498, 2297, 2297), Lines(), kHalfPeriodConstant, kRough);
  ASSERT_TRUE(half);
  EXPECT_EQ(half->black_hz, 1502);
  EXPECT_EQ(half->white_hz, 2288);
}

TEST(LevelsOfPhasing, NoReadingsNoLevels) {
  EXPECT_FALSE(
      LevelsOfPhasing(std::vector<std::uint16_t>(50000, 0), Lines(), kFullPeriodConstant, kRough));
}

// Lines that only begin like phasing: a pulse of grey (a satellite's sync
// as the interface reads it) before white, where the signal's black lies
// elsewhere, give no black and white.
TEST(LevelsOfPhasing, APulseOfGreyIsNoPhasing) {
  // The pulse is the dark side here: white phasing's roles swapped.
  std::vector<std::uint16_t> cells = PhasingCells(2292, 2292, 1900, 1900);
  PhasingLines lines = Lines();
  lines.pulse_colour = 0;
  EXPECT_TRUE(LevelsOfPhasing(cells, lines, kFullPeriodConstant, kRough));
  cells.insert(cells.end(), 20000, 1496);  // the picture's black
  EXPECT_FALSE(LevelsOfPhasing(cells, lines, kFullPeriodConstant, kRough));
}

TEST(LevelsOfPicture, TheDarkestAndBrightestShares) {
  std::vector<std::uint16_t> cells;
  for (std::uint16_t f = 1000; f < 2000; ++f)
    cells.push_back(f);
  cells.push_back(0);  // no signal: not counted
  const std::optional<BlackWhite> levels = LevelsOfPicture(cells, 0.02);
  ASSERT_TRUE(levels);
  EXPECT_EQ(levels->black_hz, 1020);
  EXPECT_EQ(levels->white_hz, 1980);
}

}  // namespace
}  // namespace orvex
