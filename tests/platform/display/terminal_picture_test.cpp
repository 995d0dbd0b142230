// Where a frame stands in a terminal and what is drawn again when it
// changes, for each way of drawing, without a terminal.
#include "platform/display/terminal_picture.h"

#include <gtest/gtest.h>

#include <string>

namespace orvex::display {
namespace {

// A 640 x 480 frame goes through TerminalPicture repeatedly, and the escape text returned by
// Update is checked along with the bands it reports. LayoutPicture is tested first, because it
// fixes the cell rows in which bands are counted. The picture remembers what it drew, so the order
// of the Update calls matters: the first draws everything, later ones only what differs, and a new
// size or Invalidate starts over. Bands are half-open and count from the picture's top row, not
// the screen's.
constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;

Frame Grey(int level) {
  Frame frame;
  frame.Resize(kFrameWidth, kFrameHeight);
  for (Rgb& p : frame.pixels)
    p = Rgb{static_cast<std::uint8_t>(level), static_cast<std::uint8_t>(level),
            static_cast<std::uint8_t>(level)};
  return frame;
}

void PaintRow(Frame& frame, int y, Rgb colour) {
  for (int x = 0; x < frame.width; ++x)
    frame.At(x, y) = colour;
}

// The search resumes one character after each hit, so overlapping occurrences would count too.
std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++n;
  return n;
}

// 100 x 40 cells of 10 x 20 pixels, as a terminal tells them.
constexpr console::TerminalSize kTerminal{100, 40, 1000, 800};

TEST(TerminalLayout, TheLargestFourByThreeAreaOfWholeCellsCentredAboveTheLastRow) {
  // 39 rows of 20 pixels are 780 pixels: 1000 x 750 fits, 100 x 37 cells.
  const PictureLayout layout = LayoutPicture(kTerminal, TerminalGraphics::kSymbols);
  // 750 pixels are 37.5 rows, cut to 37 whole ones. Of the 39 usable rows 2 are left over, so one
  // goes above the picture.
  EXPECT_EQ(layout, (PictureLayout{0, 1, 100, 37, 10, 20}));
  // Wide: the height rules, and the picture is centred across.
  const PictureLayout wide = LayoutPicture({200, 25, 2000, 500}, TerminalGraphics::kSymbols);
  EXPECT_EQ(wide.rows, 24);
  EXPECT_EQ(wide.columns, 64);  // 640 x 480 pixels
  EXPECT_EQ(wide.column, (200 - 64) / 2);
  EXPECT_EQ(wide.row, 0);
}

TEST(TerminalLayout, WithoutPixelsACellIsTakenAsTenByTwenty) {
  const PictureLayout layout = LayoutPicture({80, 24, 0, 0}, TerminalGraphics::kSymbols);
  EXPECT_EQ(layout.cell_width_px, 10);
  EXPECT_EQ(layout.cell_height_px, 20);
  // One of the 24 rows stays free, and 23 x 20 gives the 460 pixels. Cutting 613 x 459 down to
  // whole cells leaves 61 columns and 22 rows.
  EXPECT_EQ(layout.rows, 22);  // 460 pixels hold 613 x 459
  EXPECT_EQ(layout.columns, 61);
}

TEST(TerminalLayout, SixelKeepsTwoRowsFreeAndStaysWithinXtermsLargestImage) {
  const PictureLayout layout = LayoutPicture({200, 60, 2000, 1200}, TerminalGraphics::kSixel);
  // The limit matters at this size: 58 usable rows are 1160 pixels, and a 4:3 picture of that
  // height would be 1546 pixels wide, which the terminal has room for.
  EXPECT_LE(layout.width_px(), 1000);
  EXPECT_LE(layout.height_px(), 1000);
  EXPECT_LE(layout.row + layout.rows, 60 - 2);
  // Both rows are the ones kept free, so none is left; zero rows is how a layout says that there
  // is no room.
  EXPECT_EQ(LayoutPicture({80, 2, 800, 40}, TerminalGraphics::kSixel).rows, 0);  // too small
  EXPECT_EQ(LayoutPicture({}, TerminalGraphics::kSymbols).rows, 0);
}

// The parameter is the way of drawing, so what these tests demand holds for sixel, kitty and
// symbols alike.
class TerminalPictureTest : public testing::TestWithParam<TerminalGraphics> {};

TEST_P(TerminalPictureTest, ACaptureRowRedrawsOneBandAndAnUnchangedFrameNothing) {
  TerminalPicture picture(GetParam(), CellColours::kDirect);
  Frame frame = Grey(0);
  const std::string first = picture.Update(frame, kTerminal);
  EXPECT_TRUE(picture.last_whole());
  ASSERT_EQ(picture.last_bands().size(), 1u);
  EXPECT_EQ(picture.last_bands()[0].first, 0);
  EXPECT_EQ(picture.last_bands()[0].end, picture.layout().rows);
  EXPECT_NE(first.find("\x1b[H\x1b[2J"), std::string::npos);  // on a cleared screen

  // The same frame at the same size gives no text at all, and the bands of the previous call are
  // cleared rather than kept.
  EXPECT_EQ(picture.Update(frame, kTerminal), "");
  EXPECT_TRUE(picture.last_bands().empty());

  // Frame row 240 is picture pixel row 375: cell row 18 (pixels 360..379).
  PaintRow(frame, 240, Rgb{255, 255, 255});
  const std::string band = picture.Update(frame, kTerminal);
  EXPECT_FALSE(picture.last_whole());
  ASSERT_EQ(picture.last_bands().size(), 1u);
  EXPECT_EQ(picture.last_bands()[0].first, 18);
  EXPECT_EQ(picture.last_bands()[0].end, 19);
  // Clearing the screen here would wipe the rows that are not sent again.
  EXPECT_EQ(band.find("\x1b[2J"), std::string::npos);
  // Drawn from the band's first cell (rows counted from 1 there).
  const std::string first_cell = "\x1b[" + std::to_string(picture.layout().row + 18 + 1) + ";1H";
  // The layout starts at row 1, so band row 18 is screen row 19 counted from 0, and the cursor
  // goes to 20;1.
  EXPECT_NE(band.find(first_cell), std::string::npos) << band.substr(0, 16);
  EXPECT_LT(band.size(), first.size() / 10);
}

TEST_P(TerminalPictureTest, AResizeOrAnInvalidatedScreenDrawsEverythingAgain) {
  TerminalPicture picture(GetParam(), CellColours::k256);
  const Frame frame = Grey(128);
  picture.Update(frame, kTerminal);
  const std::string resized = picture.Update(frame, {80, 24, 800, 480});
  EXPECT_TRUE(picture.last_whole());
  EXPECT_NE(resized.find("\x1b[2J"), std::string::npos);
  // Sixel's two free rows leave 22 x 20 = 440 pixels. In whole pixels the 4:3 area is 586 x 439,
  // which holds only 21 full rows; the other ways have 460 pixels and get 22.
  EXPECT_EQ(picture.layout().rows, GetParam() == TerminalGraphics::kSixel ? 21 : 22);
  // Frame and size stay the same from here on, so only the invalidation can cause the whole
  // redraw. It counts once: the Update after that returns nothing.
  picture.Invalidate();
  picture.Update(frame, {80, 24, 800, 480});
  EXPECT_TRUE(picture.last_whole());
  EXPECT_EQ(picture.Update(frame, {80, 24, 800, 480}), "");
}

INSTANTIATE_TEST_SUITE_P(EveryWay, TerminalPictureTest,
                         testing::Values(TerminalGraphics::kSixel, TerminalGraphics::kKitty,
                                         TerminalGraphics::kSymbols),
                         [](const auto& param_info) {
                           // The result becomes part of the test's name, where GoogleTest accepts
                           // only letters, digits and underscores, and it must differ for each
                           // parameter.
                           return std::string(TerminalGraphicsName(param_info.param));
                         });

TEST(TerminalPicture, SixelBandsAreWholeSixelRowsWithAtMostSixteenRegisters) {
  TerminalPicture picture(TerminalGraphics::kSixel, CellColours::kDirect);
  Frame frame = Grey(0);
  for (int x = 0; x < kFrameWidth; ++x) {
    // x / 40 runs from 0 to 15 across the frame, and times 17 that gives sixteen even greys from 0
    // to 255, enough to fill all the registers allowed.
    const auto level = static_cast<std::uint8_t>(x / 40 * 17);
    for (int y = 0; y < kFrameHeight; ++y)
      frame.At(x, y) = Rgb{level, level, level};
  }
  const std::string whole = picture.Update(frame, kTerminal);
  EXPECT_NE(whole.find("\x1bP"), std::string::npos);
  EXPECT_EQ(Count(whole, "#16;"), 0u);  // registers 0 to 15 only
  // The last register is defined once for the whole image, not again for each sixel row.
  EXPECT_EQ(Count(whole, "#15;2;"), 1u);
  PaintRow(frame, 100, Rgb{255, 0, 0});
  // A sixel row is six pixels high, and 20 is no multiple of six, so the height of the band has to
  // be rounded up.
  const std::string band = picture.Update(frame, kTerminal);
  // One cell row of 20 pixels is sent as four sixel rows, 24 pixels.
  EXPECT_NE(band.find("\"1;1;" + std::to_string(picture.layout().width_px()) + ";24"),
            std::string::npos)
      << band.substr(0, 40);
}

TEST(TerminalPicture, TheNewestRowAloneLeavesTheRestForLater) {
  TerminalPicture picture(TerminalGraphics::kSymbols, CellColours::kDirect);
  Frame frame = Grey(0);
  picture.Update(frame, kTerminal);
  PaintRow(frame, 60, Rgb{200, 0, 0});   // cell row 4
  PaintRow(frame, 300, Rgb{0, 200, 0});  // cell row 23
  // Both rows changed before this one call, and the lower of them is drawn. Row 4 must not be
  // recorded as drawn yet, or the next call would find nothing to do and leave the old picture
  // standing there.
  picture.Update(frame, kTerminal, DrawScope::kNewestRow);
  ASSERT_EQ(picture.last_bands().size(), 1u);
  EXPECT_EQ(picture.last_bands()[0].first, 23);
  picture.Update(frame, kTerminal, DrawScope::kNewestRow);  // then the one left
  ASSERT_EQ(picture.last_bands().size(), 1u);
  EXPECT_EQ(picture.last_bands()[0].first, 4);
  // A call with the default scope confirms that nothing is still waiting.
  EXPECT_EQ(picture.Update(frame, kTerminal), "");
}

TEST(TerminalPicture, SymbolsPlaceEveryLineOfCellsAtThePicturesLeftEdge) {
  TerminalPicture picture(TerminalGraphics::kSymbols, CellColours::kDirect);
  const console::TerminalSize wide{200, 25, 2000, 500};  // the picture at column 68
  picture.Update(Grey(0), wide);
  EXPECT_EQ(picture.layout().column, 68);
  Frame frame = Grey(0);
  // This picture is 480 pixels high, one for each frame row, so frame rows 100 to 139 fill cell
  // rows 5 and 6 exactly and make a single band.
  for (int y = 100; y < 140; ++y)
    PaintRow(frame, y, Rgb{0, 0, 255});  // 40 frame rows: two cell rows
  const std::string band = picture.Update(frame, wide);
  ASSERT_EQ(picture.last_bands().size(), 1u);
  const int rows = picture.last_bands()[0].end - picture.last_bands()[0].first;
  // Column 68 is 69 when counted from 1. Each line needs its own cursor move, since a plain line
  // break would not lead back to the picture's left edge.
  EXPECT_EQ(Count(band, ";69H"), static_cast<std::size_t>(rows));
  EXPECT_NE(band.find("38;2;0;0;255"), std::string::npos);
}

TEST(TerminalPicture, KittyDrawsAnImageForEachCellRowAndReplacesOnlyThoseThatChanged) {
  TerminalPicture picture(TerminalGraphics::kKitty, CellColours::kDirect);
  Frame frame = Grey(0);
  const std::string whole = picture.Update(frame, kTerminal);
  // With a separate image for each cell row, a changed row can be replaced without sending the
  // others again.
  EXPECT_EQ(Count(whole, "a=T"), static_cast<std::size_t>(picture.layout().rows));
  EXPECT_EQ(Count(whole, "a=d,d=A"), 1u);  // the screen's earlier images go first
  PaintRow(frame, 240, Rgb{9, 9, 9});
  const std::string out = picture.Update(frame, kTerminal);
  // A step from 0 to 9 in one frame row is enough to send its image again, and no other image goes
  // with it.
  EXPECT_EQ(Count(out, "a=T"), 1u);
  // Its old image is deleted by the row it stands in: 1 + 18, from 1.
  EXPECT_EQ(Count(out, "a=d,d=Y,y=20,"), 1u);
}

}  // namespace
}  // namespace orvex::display
