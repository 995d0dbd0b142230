#include "decode/phasing_survey.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace orvex {
namespace {

constexpr BlackWhite kLevels{1496, 2292};

struct Phasing {
  double line_cells;
  std::uint16_t pulse_colour;  // 0 black, 1 white
  double pulse_share = 0.05;
  std::size_t lines = 40;
};

// Readings of phasing lines from `first_cell` on, each cell the reading at
// its middle, with a few Hz of jitter; a cell across a colour change reads
// in between.
void AddPhasing(std::vector<std::uint16_t>& cells, double first_cell, const Phasing& p,
                std::mt19937& random) {
  std::uniform_int_distribution<int> jitter(-15, 15);
  const double pulse = p.pulse_share * p.line_cells;
  const double end = first_cell + static_cast<double>(p.lines) * p.line_cells;
  const auto pulse_level = p.pulse_colour == 1 ? kLevels.white_hz : kLevels.black_hz;
  const auto other_level = p.pulse_colour == 1 ? kLevels.black_hz : kLevels.white_hz;
  for (std::size_t g = cells.size(); static_cast<double>(g) < end; ++g) {
    double in_pulse = 0;  // share of the cell inside a pulse
    const double at = static_cast<double>(g) - first_cell;
    const double line_at = at - std::floor(at / p.line_cells) * p.line_cells;
    in_pulse =
        std::clamp(pulse - line_at, 0.0, 1.0) + std::clamp(line_at + 1 - p.line_cells, 0.0, 1.0);
    if (at < 0) in_pulse = 0;
    const double f = in_pulse * pulse_level + (1 - in_pulse) * other_level;
    cells.push_back(static_cast<std::uint16_t>(std::lround(f) + jitter(random)));
  }
}

void AddGreys(std::vector<std::uint16_t>& cells, std::size_t until, std::mt19937& random) {
  std::uniform_int_distribution<int> grey(kLevels.black_hz, kLevels.white_hz);
  std::uniform_int_distribution<int> run(1, 60);
  while (cells.size() < until) {
    const auto value = static_cast<std::uint16_t>(grey(random));
    for (int k = run(random); k > 0 && cells.size() < until; --k)
      cells.push_back(value);
  }
}

struct Case {
  std::uint16_t lpm;
  std::uint16_t colour;
  double ppm;  // the lines' deviation from their nominal length
};

class PhasingAtEveryRate : public ::testing::TestWithParam<Case> {};

TEST_P(PhasingAtEveryRate, MeasuresRateColourPeriodAndStart) {
  const Case c = GetParam();
  std::mt19937 random(c.lpm + c.colour);
  const double line_cells = 60.0 / c.lpm * kTrackRateHz * (1 + c.ppm * 1e-6);
  std::vector<std::uint16_t> cells;
  AddGreys(cells, 9000, random);
  const double first = 9000.4;
  AddPhasing(cells, first, {line_cells, c.colour}, random);
  AddGreys(cells, cells.size() + 20000, random);

  const std::optional<PhasingLines> found = FindPhasingLines(cells, kLevels);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->lines_per_minute, c.lpm);
  EXPECT_EQ(found->pulse_colour, c.colour);
  EXPECT_NEAR(found->line_cells / line_cells - 1, 0, 3e-6);
  // The first pulse, or the second when the greys before it run into it;
  // never one before or after the phasing lines.
  const double first_line = (found->first_pulse_cell - first) / line_cells;
  EXPECT_TRUE(std::fabs(first_line) < 1 / line_cells || std::fabs(first_line - 1) < 1 / line_cells)
      << found->first_pulse_cell;
  EXPECT_NEAR(found->pulse_cells, 0.05 * line_cells, 2);
  EXPECT_GE(found->lines, 38u);
  EXPECT_LE(found->EndCell(), first + 40 * line_cells + 1);
}

INSTANTIATE_TEST_SUITE_P(Rates, PhasingAtEveryRate,
                         ::testing::Values(Case{60, 1, 0}, Case{120, 1, 50}, Case{240, 1, -50},
                                           Case{60, 0, -50}, Case{120, 0, 0}, Case{240, 0, 50}));

// A chart whose lines begin with a black bar half as wide as the pulse (a
// line-start marker) does not lengthen the phasing lines before it.
TEST(FindPhasingLines, EndsWhereThePulsesChange) {
  std::mt19937 random(7);
  std::vector<std::uint16_t> cells;
  AddPhasing(cells, 0, {2000, 0, 0.05, 30}, random);
  AddPhasing(cells, 60000, {2000, 0, 0.025, 30}, random);
  const std::optional<PhasingLines> found = FindPhasingLines(cells, kLevels);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->lines, 29u);
  EXPECT_NEAR(found->EndCell(), 60000, 2);
}

// Noise spots the stretch of some lines with runs of the pulse's colour as
// long as half the pulse, so that those lines link to nothing: the chain
// breaks off, and the lines beyond it are still found and timed.
TEST(FindPhasingLines, LinesBeyondABrokenChainAreTimedToo) {
  std::mt19937 random(9);
  const double line_cells = 2000 * (1 + 40e-6);
  std::vector<std::uint16_t> cells;
  AddGreys(cells, 4000, random);
  const double first = 4000.3;
  AddPhasing(cells, first, {line_cells, 1, 0.05, 60}, random);
  AddGreys(cells, cells.size() + 6000, random);
  for (const int line : {12, 13, 14, 30, 31, 32, 45, 46, 47}) {
    const auto spot = static_cast<std::size_t>(first + (line + 0.4) * line_cells);
    std::fill_n(cells.begin() + static_cast<std::ptrdiff_t>(spot), 60, kLevels.white_hz);
  }
  const std::optional<PhasingLines> found = FindPhasingLines(cells, kLevels);
  ASSERT_TRUE(found);
  EXPECT_GE(found->lines, 58u);
  EXPECT_NEAR(found->line_cells / line_cells - 1, 0, 3e-6);
  // The first pulse, or the second when the greys before it run into it.
  const double first_line = (found->first_pulse_cell - first) / line_cells;
  EXPECT_TRUE(std::fabs(first_line) < 1 / line_cells || std::fabs(first_line - 1) < 1 / line_cells)
      << found->first_pulse_cell;
}

TEST(FindPhasingLines, TooFewLinesOrNoStationRateIsNoPhasing) {
  std::mt19937 random(8);
  for (const Phasing& p : {Phasing{2000, 1, 0.05, kFewestPhasingLines}, Phasing{1200, 1, 0.05, 40},
                           Phasing{2000, 1, 0.3, 40}}) {
    std::vector<std::uint16_t> cells;
    AddPhasing(cells, 0, p, random);
    AddGreys(cells, cells.size() + 8000, random);
    EXPECT_FALSE(FindPhasingLines(cells, kLevels))
        << p.line_cells << " cells, pulse " << p.pulse_share << ", " << p.lines << " lines";
  }
  EXPECT_FALSE(FindPhasingLines(std::vector<std::uint16_t>(100000, 0), kLevels));
}

}  // namespace
}  // namespace orvex
