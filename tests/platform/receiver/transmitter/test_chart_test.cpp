/*
 * Checks the drawn test chart pixel by pixel against kTestChartLayout and the glyph table. Each
 * chart test builds a fresh chart and looks at one feature: its size and grey levels, the black
 * marker at the line start, the two grey wedges, or the title's first letter. The last test checks
 * the glyphs alone.
 */
#include "platform/receiver/transmitter/test_chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/receiver/transmitter/glyphs_5x7.h"

namespace orvex::receiver {
namespace {

TEST(TestChartTest, SizeAndLevels) {
  const FaxPicture chart = TestChart();
  EXPECT_EQ(chart.width, kTestChartWidth);
  ASSERT_EQ(chart.height(), kTestChartHeight);
  std::set<int> levels;
  for (const auto& row : chart.rows) {
    ASSERT_EQ(row.size(), kTestChartWidth);
    for (const std::uint8_t v : row) {
      ASSERT_LE(v, kWhiteLevel);
      levels.insert(v);
    }
  }
  EXPECT_EQ(levels.size(), 16u);  // all of them appear
}

// The pixel just right of the marker must not be black, so the marker's width is exactly
// marker_right and its edge can be found on any row.
TEST(TestChartTest, LineStartMarkerOnEveryRow) {
  const FaxPicture chart = TestChart();
  for (const auto& row : chart.rows) {
    for (std::size_t x = 0; x < kTestChartLayout.marker_right; ++x)
      ASSERT_EQ(row[x], kBlackLevel);
    ASSERT_NE(row[kTestChartLayout.marker_right], kBlackLevel);
  }
}

TEST(TestChartTest, WedgesHoldEveryLevelInWideSteps) {
  const FaxPicture chart = TestChart();
  const TestChartLayout& l = kTestChartLayout;
  ASSERT_GE(l.wedge_step, 32u);  // wide enough for a median
  // Step k of the upper loop holds level k and the same columns of the reverse wedge hold
  // kWhiteLevel - k, so one runs up while the other runs down.
  for (std::size_t k = 0; k <= kWhiteLevel; ++k) {
    const std::size_t left = l.wedge_left + k * l.wedge_step;
    for (std::size_t x = left; x < left + l.wedge_step; ++x) {
      for (std::size_t y = l.wedge_top; y < l.wedge_bottom; ++y)
        ASSERT_EQ(chart.rows[y][x], k);
      for (std::size_t y = l.reverse_wedge_top; y < l.reverse_wedge_bottom; ++y)
        ASSERT_EQ(chart.rows[y][x], kWhiteLevel - k);
    }
  }
}

TEST(TestChartTest, TitleIsLettered) {
  // The first letter of the title, O, drawn at scale 5 from its glyph.
  const FaxPicture chart = TestChart();
  const auto o = GlyphRows('O');
  // Row 16 + 2 is the middle of the five pixel rows that draw glyph row 0. The marker is black
  // there too, so the search passes over it before it accepts a black pixel.
  std::size_t left = 0;
  while (chart.rows[16 + 2][left] != kBlackLevel || left < kTestChartLayout.marker_right)
    ++left;
  // Row 0 of O is .###. : the first black pixel is glyph column 1.
  left -= 5;
  for (int gy = 0; gy < kGlyphHeight; ++gy)
    for (int gx = 0; gx < kGlyphWidth; ++gx) {
      // Bit 4 is the leftmost glyph column: gx 0 tests 0x10 and gx 4 tests 0x01. Each 5 by 5 block
      // is sampled at its centre, hence the + 2 on both axes.
      const bool ink = o[static_cast<std::size_t>(gy)] & (0x10 >> gx);
      EXPECT_EQ(chart.rows[16 + static_cast<std::size_t>(gy) * 5 + 2]
                          [left + static_cast<std::size_t>(gx) * 5 + 2],
                ink ? kBlackLevel : kWhiteLevel)
          << gx << "," << gy;
    }
}

TEST(TestChartTest, GlyphsForTheLettering) {
  for (const char c : std::string_view("ORVEX TEST CHART 0123456789")) {
    const auto rows = GlyphRows(c);
    EXPECT_EQ(c == ' ',
              std::all_of(rows.begin(), rows.end(), [](std::uint8_t r) { return r == 0; }))
        << c;
  }
  // A character without a glyph comes back as blank rows, just like a space.
  EXPECT_EQ(GlyphRows('~'), (std::array<std::uint8_t, kGlyphHeight>{}));
}

}  // namespace
}  // namespace orvex::receiver
