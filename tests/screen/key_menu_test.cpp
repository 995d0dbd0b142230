/*
 * Draws key-menu lines with DrawKeyMenu on a simulated display and reads the result back, either
 * from the page's own pixels or from the finished frame. Before each test the page is filled with
 * a diagonal colour pattern, so a row that the menu fails to clear is noticed. CellShows compares
 * one character cell with the font bitmap, and RuleAndBlackFrom checks the white rule and the
 * cleared rows around the text. Two tests also set the display origin and the split line, which
 * brings the menu rows to the bottom of the screen.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/display/renderer.h"
#include "platform/graph/font8x8.h"
#include "screen/display_driver.h"
#include "screen/display_window.h"
#include "screen/key_menu.h"
#include "screen/screen_state.h"
#include "support/headless_station.h"

namespace orvex {
namespace {

using test::HeadlessStation;

class KeyMenu : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(OpenScreenImage(), 0);
    // Something on the key-menu rows that the menu has to clear.
    station_.FillPage([](int x, int y) { return (x + y) % 16; });
  }
  void TearDown() override { CloseScreenImage(); }

  // Whether the cell at column `left` of the menu shows `ch` in `colour` on
  // black (rows 2..9).
  ::testing::AssertionResult CellShows(int left, unsigned char ch, int colour) {
    const graph::Glyph& glyph = graph::kFont8x8[ch];
    for (int gy = 0; gy < 8; ++gy) {
      for (int gx = 0; gx < 8; ++gx) {
        // Bit 7 of a glyph byte is the leftmost pixel, so gx 0 shifts by 7 and gx 7 by 0.
        const bool on = (glyph[static_cast<std::size_t>(gy)] >> (7 - gx)) & 1;
        const int got = station_.PagePixel(left + gx, 2 + gy);
        if (got != (on ? colour : 0)) {
          return ::testing::AssertionFailure()
                 << "pixel (" << left + gx << ", " << 2 + gy << ") is " << got;
        }
      }
    }
    return ::testing::AssertionSuccess();
  }
  // Row 0 white, rows 1..9 black from column `from` on.
  ::testing::AssertionResult RuleAndBlackFrom(int from) {
    for (int x = 0; x < 640; ++x) {
      if (station_.PagePixel(x, 0) != 15) return ::testing::AssertionFailure() << "rule at " << x;
    }
    for (int y = 1; y < 10; ++y) {
      // Row 1 lies between the rule and the text, so it is checked over its full width; the text
      // rows are checked only from the end of the text.
      for (int x = (y == 1 ? 0 : from); x < 640; ++x) {
        if (station_.PagePixel(x, y) != 0) {
          return ::testing::AssertionFailure() << "(" << x << ", " << y << ") not cleared";
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  HeadlessStation station_;
};

TEST_F(KeyMenu, EmptyTextClearsTheRowsAndDrawsTheRule) {
  DrawKeyMenu(0, 0, "");
  EXPECT_TRUE(RuleAndBlackFrom(0));
  // Row 10, the first picture row, is left alone.
  EXPECT_EQ(station_.PagePixel(3, 10), 13);
}

TEST_F(KeyMenu, TildeSwitchesToTheHighlightColour) {
  DrawKeyMenu(0, 0, "A~B");
  // Cells are 8 pixels wide and start at column 2: A fills 2..9, B fills 10..17, and from column
  // 18 on the rows must be black.
  EXPECT_TRUE(CellShows(2, 'A', 9));
  EXPECT_TRUE(CellShows(10, 'B', 15));
  EXPECT_TRUE(RuleAndBlackFrom(18));
}

TEST_F(KeyMenu, TheSplitShowsTheLineAtTheBottomOfTheScreen) {
  SetDisplayOrigin(0, ImageTop);
  SetSplitLine(SplitLine);
  DrawKeyMenu(0, 0, "A~B");
  const display::Frame frame = station_.Frame();
  const auto colours = display::OutputColours(station_.card());
  const graph::Glyph& a = graph::kFont8x8['A'];
  const graph::Glyph& b = graph::kFont8x8['B'];
  for (int x = 0; x < 640; ++x)
    ASSERT_EQ(frame.At(x, 470), colours[15]) << x;
  for (int gy = 0; gy < 8; ++gy) {
    for (int gx = 0; gx < 8; ++gx) {
      const bool a_on = (a[static_cast<std::size_t>(gy)] >> (7 - gx)) & 1;
      const bool b_on = (b[static_cast<std::size_t>(gy)] >> (7 - gx)) & 1;
      EXPECT_EQ(frame.At(2 + gx, 472 + gy), colours[a_on ? 9 : 0]);
      EXPECT_EQ(frame.At(10 + gx, 472 + gy), colours[b_on ? 15 : 0]);
    }
  }
}

TEST_F(KeyMenu, TildeAtTheEndDrawsNothingMore) {
  DrawKeyMenu(0, 0, "A~");
  EXPECT_TRUE(CellShows(2, 'A', 9));
  EXPECT_TRUE(RuleAndBlackFrom(10));
}

TEST_F(KeyMenu, APairOfTildesHighlightsTheTextBetween) {
  // Seven bytes give five cells, because a tilde takes no cell and only switches between colours 9
  // and 15.
  DrawKeyMenu(0, 0, "x~CR~ y");
  EXPECT_TRUE(CellShows(2, 'x', 9));
  EXPECT_TRUE(CellShows(10, 'C', 15));
  EXPECT_TRUE(CellShows(18, 'R', 15));
  EXPECT_TRUE(CellShows(26, ' ', 9));
  EXPECT_TRUE(CellShows(34, 'y', 9));
}

TEST_F(KeyMenu, PcCharacterSetBytesAreDrawnAsTheirGlyphs) {
  DrawKeyMenu(0, 0, "~\x12~\x1d\xf1");
  EXPECT_TRUE(CellShows(2, 0x12, 15));  // up-down arrow
  EXPECT_TRUE(CellShows(10, 0x1D, 9));  // left-right arrow
  EXPECT_TRUE(CellShows(18, 0xF1, 9));  // plus-minus sign
}

TEST_F(KeyMenu, ALongLineIsCutAtTheScreenEdge) {
  DrawKeyMenu(0, 0, std::string(300, 'W'));
  // 79 cells fit: the one with index 78 covers columns 626..633, while the next would need
  // 634..641 on a page that ends at 639.
  EXPECT_TRUE(CellShows(2 + 78 * 8, 'W', 9));
  EXPECT_EQ(station_.PagePixel(0, 10), 10);  // nothing spilled onto the picture
}

TEST_F(KeyMenu, PngOfATestPictureWithTheMenuLine) {
  // A grey ramp picture, the capture aspect's rows, and the menu at the
  // bottom through the split: what the operator sees in the viewer.
  station_.FillPage([](int x, int y) { return y < 10 ? 0 : (x / 40 + (y / 60)) % 16; });
  // Entry i gets the grey level 4 * i + 3, so entry 15 reaches 63, the top of the DAC's range.
  for (std::size_t i = 0; i < CurrentPalette.size(); ++i)
    CurrentPalette[i] = {static_cast<std::uint8_t>(i * 4 + 3), static_cast<std::uint8_t>(i * 4 + 3),
                         static_cast<std::uint8_t>(i * 4 + 3)};
  ApplyPalette(CurrentPalette);
  SetDisplayOrigin(0, ImageTop);
  SetSplitLine(SplitLine);
  DrawKeyMenu(
      0, 0, "View Menu : ~CR~ End, ~S~ave, ~L~t-Rt, ~U~p-Dwn, ~\x12~ & ~\x1d~ Move, ~H~ard Copy.");
  const display::Frame frame = station_.Frame();
  const auto colours = display::OutputColours(station_.card());
  EXPECT_EQ(frame.At(0, 470), colours[15]);  // the white rule on the split's first line
  EXPECT_EQ(frame.At(100, 0), colours[(100 / 40 + 10 / 60) % 16]);
  const std::string path = test::WriteTestPng(frame, "screen_key_menu");
  ASSERT_FALSE(path.empty());
  std::printf("screen picture: %s\n", path.c_str());
}

}  // namespace
}  // namespace orvex
