/*
 * Checks the routines that read, write and blend page pixels through the card's graphics
 * controller. PutPixelFast leaves the controller in its own write mode, so later drawing depends
 * on ResetGraphicsController or on a routine that copes with that state, and several tests check
 * the registers as well as the pixels. Whole rows travel in a PixelRow, which stores its pixel
 * count less one. Results are read back through the station, usually together with the pixels next
 * to them, to catch writes that spill over.
 */
#include <gtest/gtest.h>

#include "platform/vga/registers.h"
#include "screen/display_driver.h"
#include "screen/fast_pixels.h"
#include "screen/screen_state.h"
#include "support/headless_station.h"

namespace orvex {
namespace {

using test::HeadlessStation;

int Pattern(int x, int y) {
  return ((x * 7) ^ (y * 13) ^ (x * y / 5)) & 15;
}

class FastPixels : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(OpenScreenImage(), 0); }
  void TearDown() override { CloseScreenImage(); }

  std::uint8_t Gc(std::uint8_t reg) const {
    // The register is read from the controller's state and not through its ports, so looking at it
    // changes nothing.
    return station_.card().graphics().state().registers[reg];
  }
  PixelRow Row(std::initializer_list<std::uint8_t> pixels) {
    PixelRow row;
    // The list must hold at least one pixel: an empty one would wrap the count to 65535.
    row.count_minus_one = static_cast<std::uint16_t>(pixels.size() - 1);
    std::copy(pixels.begin(), pixels.end(), row.pixels.begin());
    return row;
  }

  HeadlessStation station_;
};

TEST_F(FastPixels, PutPixelFastChangesOnlyItsPixelAndLeavesWriteMode2) {
  station_.FillPage(Pattern);
  PutPixelFast(203, 417, 0x0B);
  EXPECT_EQ(station_.PagePixel(203, 417), 0x0B);
  // These columns take in the whole byte of column 203, which is columns 200 to 207, and part of
  // the byte on each side.
  for (int x = 196; x < 212; ++x) {
    if (x != 203) {
      EXPECT_EQ(station_.PagePixel(x, 417), Pattern(x, 417)) << x;
    }
  }
  // Column 203 is 25 * 8 + 3, so the bit mask selects the fourth bit from the left, 0x10.
  EXPECT_EQ(Gc(vga::gc::kBitMask), 0x80 >> 3);
  EXPECT_EQ(Gc(vga::gc::kMode), 0x02);
  EXPECT_EQ(Gc(vga::gc::kDataRotate), 0x02);
}

TEST_F(FastPixels, ResetGraphicsControllerPutsTheDefaultsBack) {
  // A fast write comes first so that the registers are away from their defaults when the reset
  // runs.
  PutPixelFast(1, 1, 1);
  ResetGraphicsController();
  EXPECT_EQ(Gc(vga::gc::kBitMask), 0xFF);
  EXPECT_EQ(Gc(vga::gc::kMode), 0x00);
  EXPECT_EQ(Gc(vga::gc::kDataRotate), 0x00);
}

TEST_F(FastPixels, WritePixelRowCrossesByteBoundaries) {
  const PixelRow row = Row({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  WritePixelRow(5, 300, row);  // columns 5..16: three bytes
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(station_.PagePixel(5 + i, 300), i + 1);
  // Columns 4 and 17 share their bytes with the two ends of the row, so only a correct bit mask
  // leaves them at 0.
  EXPECT_EQ(station_.PagePixel(4, 300), 0);
  EXPECT_EQ(station_.PagePixel(17, 300), 0);
}

TEST_F(FastPixels, WritePixelRowOfAWholeRowMatchesThePixels) {
  PixelRow row;
  // 639 stands for 640 pixels, the full width of the page and of the buffer.
  row.count_minus_one = 639;
  for (int x = 0; x < 640; ++x)
    row.pixels[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(Pattern(x, 55));
  WritePixelRow(0, 55, row);
  for (int x = 0; x < 640; ++x)
    ASSERT_EQ(station_.PagePixel(x, 55), Pattern(x, 55)) << x;
}

TEST_F(FastPixels, WritePixelRowDoubleWritesTwoByTwoBlocksAndResets) {
  const PixelRow row = Row({3, 12, 7});
  WritePixelRowDouble(100, 40, row);
  // Each pixel covers two columns and two rows, so colour 12 lands in columns 102 and 103 on rows
  // 40 and 41.
  const int expected[] = {3, 3, 12, 12, 7, 7};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(station_.PagePixel(100 + i, 40), expected[i]);
    EXPECT_EQ(station_.PagePixel(100 + i, 41), expected[i]);
  }
  EXPECT_EQ(station_.PagePixel(106, 40), 0);
  EXPECT_EQ(station_.PagePixel(100, 42), 0);
  // Unlike PutPixelFast, this routine puts the controller's defaults back before it returns.
  EXPECT_EQ(Gc(vga::gc::kBitMask), 0xFF);
  EXPECT_EQ(Gc(vga::gc::kMode), 0x00);
}

struct BlendCase {
  int old_colour;
  int colour;
  int result;
};

class Blend : public FastPixels, public testing::WithParamInterface<BlendCase> {};

// The result is (old + new + 1) / 2 in whole numbers: 4 and 9 give 14 / 2 = 7, and 8 and 1 give 10
// / 2 = 5. Equal colours stay as they are.
TEST_P(Blend, GivesTheMeanRoundedUp) {
  const BlendCase& c = GetParam();
  station_.SetPagePixel(321, 654, c.old_colour);
  // Columns 320 to 322 lie in the same byte, so a blend with too wide a mask would change one of
  // these neighbours.
  station_.SetPagePixel(320, 654, 5);
  station_.SetPagePixel(322, 654, 10);
  BlendPixel(321, 654, static_cast<std::uint8_t>(c.colour));
  EXPECT_EQ(station_.PagePixel(321, 654), c.result);
  EXPECT_EQ(station_.PagePixel(320, 654), 5);
  EXPECT_EQ(station_.PagePixel(322, 654), 10);
}

INSTANTIATE_TEST_SUITE_P(Colours, Blend,
                         testing::Values(BlendCase{4, 9, 7}, BlendCase{4, 4, 4},
                                         BlendCase{0, 15, 8}, BlendCase{15, 0, 8},
                                         BlendCase{15, 15, 15}, BlendCase{0, 0, 0},
                                         BlendCase{8, 1, 5}));

TEST_F(FastPixels, BlendAfterFastWritesReadsTheRightPlanes) {
  // Capture blends into rows it has just written with PutPixelFast, with the
  // graphics controller still in write mode 2.
  for (int x = 0; x < 16; ++x)
    PutPixelFast(static_cast<std::uint16_t>(x), 20, 6);
  for (int x = 0; x < 16; ++x)
    BlendPixel(static_cast<std::uint16_t>(x), 20, 11);
  for (int x = 0; x < 16; ++x)
    EXPECT_EQ(station_.PagePixel(x, 20), 9);
}

TEST_F(FastPixels, ReadPixelRowGivesTheColoursAndTheCount) {
  station_.FillPage(Pattern);
  PixelRow row;
  // A value other than zero shows that the read clears this field.
  row.reserved = 77;
  ReadPixelRow(13, 222, 100, row);
  // Both end columns are included: 13 to 100 is 88 pixels, stored as 87.
  EXPECT_EQ(row.count_minus_one, 87);
  EXPECT_EQ(row.reserved, 0);
  for (int k = 0; k <= 87; ++k)
    ASSERT_EQ(row.pixels[static_cast<std::size_t>(k)], Pattern(13 + k, 222)) << k;
}

TEST_F(FastPixels, ReadPixelRowPastColumn639ContinuesOnTheNextPageRow) {
  station_.FillPage(Pattern);
  PixelRow row;
  ReadPixelRow(640, 300, 1279, row);  // the savers' widest offset
  EXPECT_EQ(row.count_minus_one, 639);
  for (int k = 0; k < 640; ++k)
    ASSERT_EQ(row.pixels[static_cast<std::size_t>(k)], Pattern(k, 301)) << k;
  ReadPixelRow(600, 300, 1239, row);
  // Columns 600 to 639 give the first 40 pixels, and the other 600 come from the start of row 301.
  for (int k = 0; k < 40; ++k)
    ASSERT_EQ(row.pixels[static_cast<std::size_t>(k)], Pattern(600 + k, 300)) << k;
  for (int k = 40; k < 640; ++k)
    ASSERT_EQ(row.pixels[static_cast<std::size_t>(k)], Pattern(k - 40, 301)) << k;
}

TEST_F(FastPixels, ReadPixelRowCutsASpanWiderThanTheRowBuffer) {
  station_.FillPage(Pattern);
  PixelRow row;
  // The span asks for 2001 pixels and is cut to the 640 that the buffer holds.
  ReadPixelRow(0, 10, 2000, row);
  EXPECT_EQ(row.count_minus_one, 639);
  ReadPixelRow(50, 10, 20, row);  // backwards: one pixel
  EXPECT_EQ(row.count_minus_one, 0);
  EXPECT_EQ(row.pixels[0], Pattern(50, 10));
}

TEST_F(FastPixels, RowWritesStopAtTheRowBuffer) {
  PixelRow row;
  row.count_minus_one = 0xFFFF;  // more pixels than the buffer holds
  row.pixels.fill(9);
  WritePixelRow(0, 700, row);
  EXPECT_EQ(station_.PagePixel(639, 700), 9);
  // This pixel directly follows column 639 of row 700 in page memory, so it would be the first one
  // hit by a write that ran on.
  EXPECT_EQ(station_.PagePixel(0, 701), 0);
}

}  // namespace
}  // namespace orvex
