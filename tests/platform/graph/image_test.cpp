// Image blocks: size, layout, capture past the page's right edge, put with
// copy and XOR.
#include <gtest/gtest.h>

#include <vector>

#include "graph_fixture.h"

namespace orvex::graph {
namespace {

class ImageTest : public GraphTest {
 protected:
  void SetUp() override { ASSERT_EQ(Open(), grOk); }
  std::vector<std::uint8_t> Capture(int x1, int y1, int x2, int y2) {
    // The 0xEE filling shows up bytes that GetImage fails to write; the two spare bytes at the end
    // must be written as well.
    std::vector<std::uint8_t> block(ImageSize(x1, y1, x2, y2), 0xEE);
    GetImage(x1, y1, x2, y2, block.data());
    return block;
  }
  // Colours 0..15 cycling along each row, different per row.
  void Pattern(int x1, int y1, int x2, int y2) {
    // Each row is shifted by 3 colours from the one above, so a block put one row or column off
    // does not match.
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x)
        SetPixelDirect(x, y, (x + 3 * y) % 16);
  }
};

TEST_F(ImageTest, SizeIsPlaneDataPlusSix) {
  // A row of 640 pixels takes 80 bytes in each of 4 planes; 25 rows give 8000, plus 6.
  EXPECT_EQ(ImageSize(0, 0, 639, 24), 8006u);
  // Even one pixel takes a full byte per plane: 4 + 6 = 10.
  EXPECT_EQ(ImageSize(0, 0, 0, 0), 10u);
  EXPECT_EQ(ImageSize(5, 0, 13, 1), 2u * 4u * 2u + 6u);  // 9 pixels need 2 bytes a plane
  EXPECT_EQ(ImageSize(0, 0, 639, 799), 0u);              // more than a block holds
  // The size 0 alone does not say why, so the graph result is set too.
  EXPECT_EQ(GraphResult(), grError);
}

TEST_F(ImageTest, BlockHoldsWidthHeightAndPlanes3To0PerRow) {
  // Row 10: pixel 3 colour 8 (plane 3), pixel 4 colour 1 (plane 0),
  // pixel 12 colour 6 (planes 2, 1). Row 11: pixel 3 colour 15.
  SetPixelDirect(3, 10, 8);
  SetPixelDirect(4, 10, 1);
  SetPixelDirect(12, 10, 6);
  SetPixelDirect(3, 11, 15);
  // Capture moves the left column to the top bit of the first byte. Page column 3 becomes 0x80,
  // column 4 becomes 0x40, and column 12 is block column 9, so 0x40 in the second byte.
  const std::vector<std::uint8_t> block = Capture(3, 10, 12, 11);  // 10 x 2
  const std::vector<std::uint8_t> expected = {
      9,    0,    1,    0,                             // width - 1, height - 1
      0x80, 0x00, 0x00, 0x40, 0x00, 0x40, 0x40, 0x00,  // row 10: planes 3, 2, 1, 0
      0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00,  // row 11
      0,    0};                                        // the two spare bytes
  EXPECT_EQ(block, expected);
}

TEST_F(ImageTest, CaptureRightOfColumn639ReadsTheNextPageRow) {
  // Column 640 of row 20 has the address 20 * 80 + 80, which is column 0 of row 21.
  SetPixelDirect(0, 21, 5);
  SetPixelDirect(639, 20, 7);
  const std::vector<std::uint8_t> block = Capture(632, 20, 647, 20);
  // Pixel 7 of the block is (639, 20) in colour 7, pixel 8 is (0, 21) in 5.
  const std::vector<std::uint8_t> planes(block.begin() + 4, block.begin() + 12);
  // Two bytes per plane, from plane 3 down to 0. Colours 7 and 5 share planes 2 and 0, giving
  // 0x01, 0x80 there; plane 1 holds the 7 alone.
  EXPECT_EQ(planes, (std::vector<std::uint8_t>{0x00, 0x00, 0x01, 0x80, 0x01, 0x00, 0x01, 0x80}));
}

TEST_F(ImageTest, PutCopyReproducesTheBlockAtAnUnalignedColumn) {
  Pattern(0, 0, 36, 3);
  const std::vector<std::uint8_t> block = Capture(0, 0, 36, 3);
  SetFillStyle(FillPattern::kSolid, 2);
  Bar(100, 50, 150, 60);
  // The block is 37 pixels wide and starts at bit 7 of its column's byte count (103 = 96 + 7), so
  // every byte has to be shifted. The unused bits of its last byte must not reach the page.
  PutImage(103, 51, block.data(), PutOp::kCopy);
  for (int y = 0; y <= 3; ++y)
    for (int x = 0; x <= 36; ++x)
      ASSERT_EQ(PixelAt(103 + x, 51 + y), (x + 3 * y) % 16) << x << "," << y;
  EXPECT_EQ(PixelAt(102, 51), 2);
  // The last column drawn is 103 + 36 = 139, so 140 still has the bar's colour.
  EXPECT_EQ(PixelAt(140, 51), 2);
  EXPECT_EQ(PixelAt(103, 50), 2);
  EXPECT_EQ(PixelAt(103, 55), 2);
}

TEST_F(ImageTest, PutXorTwiceRestoresThePage) {
  Pattern(200, 200, 260, 230);
  const std::vector<std::uint8_t> before = Capture(200, 200, 260, 230);
  SetFillStyle(FillPattern::kSolid, 9);
  Bar(0, 0, 20, 5);
  const std::vector<std::uint8_t> sprite = Capture(0, 0, 20, 5);
  PutImage(205, 210, sprite.data(), PutOp::kXor);
  // The pattern has (205 + 3 * 210) % 16 = 3 here, and 3 ^ 9 = 10.
  EXPECT_EQ(PixelAt(205, 210), ((205 + 630) % 16) ^ 9);
  PutImage(205, 210, sprite.data(), PutOp::kXor);
  EXPECT_EQ(Capture(200, 200, 260, 230), before);
}

TEST_F(ImageTest, PutIsClippedToThePage) {
  SetFillStyle(FillPattern::kSolid, 4);
  Bar(0, 0, 31, 31);
  const std::vector<std::uint8_t> block = Capture(0, 0, 31, 31);
  ClearDevice();
  // The block would cover columns 620..651 and rows 790..821, so 20 columns and 10 rows are left.
  PutImage(620, 790, block.data(), PutOp::kCopy);
  EXPECT_EQ(CountColour(4, 620, 790, 639, 799), 20 * 10);
  // Columns past 639 would reappear at the left one row lower, which is why the check starts at
  // row 791.
  EXPECT_EQ(CountColour(4, 0, 791, 20, 799), 0);  // nothing wrapped to the left
  EXPECT_EQ(card_.memory().Cell(64000), 0u);
  // With a negative position the first 10 rows and columns of the block are skipped, and 32 - 10 =
  // 22 remain on the page.
  PutImage(-10, -10, block.data(), PutOp::kCopy);
  EXPECT_EQ(CountColour(4, 0, 0, 21, 21), 22 * 22);
}

TEST_F(ImageTest, ABandOfThePageRoundTripsThroughABlock) {
  Pattern(0, 25, 639, 49);
  // A band of 25 full-width rows makes a block of 8006 bytes. Clearing the page before the put
  // ensures that the pixels compared come from the block.
  const std::vector<std::uint8_t> band = Capture(0, 25, 639, 49);
  ASSERT_EQ(band.size(), 8006u);
  ClearDevice();
  PutImage(0, 25, band.data(), PutOp::kCopy);
  for (int y = 25; y <= 49; ++y)
    for (int x = 0; x < 640; ++x)
      ASSERT_EQ(PixelAt(x, y), (x + 3 * y) % 16);
}

}  // namespace
}  // namespace orvex::graph
