// Bars, lines, rectangles, pixels and text, read back from the planes.
#include <gtest/gtest.h>

#include <array>

#include "graph_fixture.h"
#include "platform/graph/font8x8.h"
#include "platform/vga/registers.h"

namespace orvex::graph {
namespace {

class DrawingTest : public GraphTest {
 protected:
  // A failed ASSERT here keeps the test body from running, so no test draws without graphics mode.
  void SetUp() override { ASSERT_EQ(Open(), grOk); }
  // The glyph's pixels in `colour` at (x, y), the rest `background`.
  void ExpectGlyph(int x, int y, unsigned char c, int colour, int background) {
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col) {
        // The top bit of a font byte is the leftmost pixel: column 0 tests 0x80 and column 7 tests
        // 0x01.
        const bool on = kFont8x8[c][static_cast<std::size_t>(row)] & (0x80 >> col);
        EXPECT_EQ(PixelAt(x + col, y + row), on ? colour : background)
            << "char " << int{c} << " at " << col << "," << row;
      }
  }
};

TEST_F(DrawingTest, SolidBarFillsItsCornersInclusive) {
  SetFillStyle(FillPattern::kSolid, 6);
  // Columns 13 and 29 both lie inside a byte (13 = 8 + 5, 29 = 24 + 5), so the bar needs a partial
  // byte at either end and a full one between.
  Bar(13, 20, 29, 22);
  EXPECT_EQ(CountColour(6, 13, 20, 29, 22), 17 * 3);
  // The same total over the full page shows that nothing was drawn outside the bar.
  EXPECT_EQ(CountColour(6, 0, 0, 639, 799), 17 * 3);
  EXPECT_EQ(PixelAt(12, 20), 0);
  EXPECT_EQ(PixelAt(30, 22), 0);
}

TEST_F(DrawingTest, EmptyBarClearsToTheBackground) {
  SetFillStyle(FillPattern::kSolid, 15);
  Bar(0, 0, 639, 20);
  SetFillStyle(FillPattern::kEmpty, 0);
  Bar(0, 0, 639, 9);
  EXPECT_EQ(CountColour(0, 0, 0, 639, 9), 6400);
  // Rows 10 to 20 keep the first bar, 11 rows in all, so the clearing bar stopped exactly at row
  // 9.
  EXPECT_EQ(CountColour(15, 0, 10, 639, 20), 640 * 11);
}

TEST_F(DrawingTest, BarIsClippedToThePage) {
  SetFillStyle(FillPattern::kSolid, 3);
  // Both far edges lie off the page; columns 630..639 and rows 795..799 are what remains.
  Bar(630, 795, 700, 900);
  EXPECT_EQ(CountColour(3, 630, 795, 639, 799), 10 * 5);
  // A page takes 80 * 800 = 64000 bytes in a plane, so this is the first cell behind it.
  EXPECT_EQ(card_.memory().Cell(64000), 0u);  // nothing past the page
  // Column 640 of row 795 has the same address as column 0 of row 796, where an unclipped bar
  // would show up.
  EXPECT_EQ(PixelAt(0, 796), 0);              // nothing wrapped into the next row
}

TEST_F(DrawingTest, LinesDrawEveryPixelBetweenTheirEnds) {
  SetColor(15);
  Line(0, 0, 639, 0);  // the key menu's white rule
  EXPECT_EQ(CountColour(15, 0, 0, 639, 0), 640);
  SetColor(5);
  Line(100, 100, 100, 150);
  EXPECT_EQ(CountColour(5, 100, 100, 100, 150), 51);
  SetColor(7);
  Line(200, 200, 210, 210);
  for (int i = 0; i <= 10; ++i)
    EXPECT_EQ(PixelAt(200 + i, 200 + i), 7);
  // The diagonal takes one pixel per step, 11 for 0..10, with no extra ones at the corners between
  // steps.
  EXPECT_EQ(CountColour(7, 0, 0, 639, 799), 11);
  SetColor(9);
  Line(300, 300, 290, 305);  // shallow, right to left
  // The line is 10 wide and 5 high, so x is the longer axis and gives one pixel per column: 11.
  EXPECT_EQ(CountColour(9, 290, 300, 300, 305), 11);
  EXPECT_EQ(PixelAt(300, 300), 9);
  EXPECT_EQ(PixelAt(290, 305), 9);
}

TEST_F(DrawingTest, XorLineTwiceLeavesThePageAsItWas) {
  SetFillStyle(FillPattern::kSolid, 10);
  Bar(50, 50, 60, 60);
  SetWriteMode(WriteMode::kXor);
  SetColor(15);
  // The line starts and ends outside the bar, so XOR is tried on both the bar's colour and the
  // background.
  Line(40, 55, 70, 55);
  EXPECT_EQ(PixelAt(55, 55), 10 ^ 15);
  EXPECT_EQ(PixelAt(45, 55), 15);
  Line(40, 55, 70, 55);
  // The bar is back to its full 11 * 11 pixels.
  EXPECT_EQ(CountColour(10, 50, 50, 60, 60), 121);
  EXPECT_EQ(CountColour(0, 40, 55, 49, 55), 10);
}

TEST_F(DrawingTest, RectangleDrawsTheOutlineEachPixelOnce) {
  SetColor(12);
  // XOR makes a double hit visible: a corner drawn by two sides would cancel back to 0.
  SetWriteMode(WriteMode::kXor);
  Rectangle(20, 30, 25, 34);
  // The outline is 6 wide and 5 high: two sides of 6, and two of 3 once the corners are taken off.
  EXPECT_EQ(CountColour(12, 20, 30, 25, 34), 2 * 6 + 2 * 3);
  EXPECT_EQ(PixelAt(20, 30), 12);  // corners set, not cancelled
  EXPECT_EQ(PixelAt(25, 34), 12);
  EXPECT_EQ(PixelAt(22, 32), 0);
  Rectangle(20, 30, 25, 34);
  EXPECT_EQ(CountColour(0, 0, 0, 639, 799), 640 * 800);
  SetWriteMode(WriteMode::kCopy);
  // A rectangle of a single point must still draw that point.
  Rectangle(5, 5, 5, 5);
  EXPECT_EQ(PixelAt(5, 5), 12);
}

TEST_F(DrawingTest, PutPixelAndGetPixelUseThePlanes) {
  // This pixel lies in the last byte of the page, 799 * 80 + 79 = 63999, at bit 2.
  PutPixel(637, 799, 11);
  EXPECT_EQ(PixelAt(637, 799), 11);
  EXPECT_EQ(GetPixel(637, 799), 11);
  // Writing the planes directly tests GetPixel without relying on PutPixel.
  SetPixelDirect(3, 4, 6);
  EXPECT_EQ(GetPixel(3, 4), 6);
  // Column 640 of row 0 would land on column 0 of row 1 if it were not refused, so the count below
  // covers both rows.
  PutPixel(640, 0, 1);
  PutPixel(-1, 0, 1);
  EXPECT_EQ(CountColour(1, 0, 0, 639, 1), 0);
  EXPECT_EQ(GetPixel(700, 0), 0);
}

TEST_F(DrawingTest, ClearDeviceClearsThePageAndHomesThePen) {
  SetFillStyle(FillPattern::kSolid, 15);
  Bar(0, 0, 639, 799);
  MoveTo(10, 10);
  ClearDevice();
  EXPECT_EQ(CountColour(0, 0, 0, 639, 799), 640 * 800);
  EXPECT_EQ(GetX(), 0);
  EXPECT_EQ(GetY(), 0);
}

TEST_F(DrawingTest, DrawingLeavesTheGraphicsControllerAtItsDefaults) {
  // The XOR line and the pixel read need controller settings other than the defaults. Code that
  // writes to the planes afterwards would get wrong pixels if those settings stayed behind.
  SetWriteMode(WriteMode::kXor);
  Line(0, 0, 100, 37);
  GetPixel(1, 1);
  const auto& regs = card_.graphics().state().registers;
  EXPECT_EQ(regs[vga::gc::kBitMask], 0xFF);
  EXPECT_EQ(regs[vga::gc::kMode], 0x00);
  EXPECT_EQ(regs[vga::gc::kDataRotate], 0x00);
  EXPECT_EQ(regs[vga::gc::kEnableSetReset], 0x00);
  EXPECT_EQ(regs[vga::gc::kReadMapSelect], 0x00);
  // 0x0F lets writes through to all four planes.
  EXPECT_EQ(card_.sequencer().map_mask(), 0x0F);
}

TEST_F(DrawingTest, OutTextDrawsGlyphsInTheColourOverTheBackgroundAndMovesThePen) {
  SetFillStyle(FillPattern::kSolid, 1);
  Bar(0, 0, 100, 20);
  SetColor(9);
  MoveTo(2, 2);
  // Starting at column 2 makes the glyphs straddle byte edges. Two characters of 8 pixels move the
  // pen from 2 to 18.
  OutText("A\x12");
  ExpectGlyph(2, 2, 'A', 9, 1);
  ExpectGlyph(10, 2, 0x12, 9, 1);
  EXPECT_EQ(GetX(), 18);
  EXPECT_EQ(GetY(), 2);
  SetColor(15);
  // This call gives no position, so it shows that text carries on at the pen, in the new colour.
  OutText("\xF1");
  ExpectGlyph(18, 2, 0xF1, 15, 1);
}

TEST_F(DrawingTest, OutTextXYLeavesThePenAndSkipsCharactersThatDoNotFit) {
  SetColor(14);
  MoveTo(5, 6);
  OutTextXY(628, 100, "AB");  // "A" at 628..635 fits, "B" at 636..643 does not
  ExpectGlyph(628, 100, 'A', 14, 0);
  EXPECT_EQ(CountColour(14, 636, 100, 639, 107), 0);
  // Columns 640..643 of "B" would wrap to columns 0..3 one row lower, hence rows 101..108.
  EXPECT_EQ(CountColour(14, 0, 101, 7, 108), 0);  // nothing wrapped
  // The character needs rows 795..802, past the last row 799. It is left out whole, where a bar
  // would be cut at the edge.
  OutTextXY(0, 795, "A");
  EXPECT_EQ(CountColour(14, 0, 795, 7, 799), 0);
  EXPECT_EQ(GetX(), 5);
  EXPECT_EQ(GetY(), 6);
}

TEST(FontTest, HoldsTheCodePage437Set) {
  const Glyph blank{};
  EXPECT_EQ(kFont8x8[' '], blank);
  EXPECT_EQ(kFont8x8[0x00], blank);
  EXPECT_EQ(kFont8x8[0xDB], (Glyph{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));  // full block
  // A sample of letters and of codes outside printable ASCII, where a gap in the table would
  // easily go unseen.
  for (const int c : std::array<int, 13>{'A', 'z', '~', 0x01, 0x12, 0x1D, 0x7F, 0x9B, 0x9D, 0xAF,
                                         0xE1, 0xF1, 0xFE})
    EXPECT_NE(kFont8x8[static_cast<std::size_t>(c)], blank) << c;
  // ↕ and ↔ are mirror shapes of one another, not the same glyph.
  EXPECT_NE(kFont8x8[0x12], kFont8x8[0x1D]);
  EXPECT_NE(kFont8x8['O'], kFont8x8['0']);
}

}  // namespace
}  // namespace orvex::graph
