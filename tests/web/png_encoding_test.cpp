/*
 * Encodes small pictures and reads them back through libpng as grey, so the expected pixels can be
 * written out by hand. Bad sizes and palettes must be refused, and ShrinkImage is checked on its
 * pixels directly, without encoding.
 */
#include "web/png_encoding.h"

#include <gtest/gtest.h>

#include "web/png_reading.h"

namespace orvex::web {
namespace {

TEST(PngEncodingTest, EncodesGreyIndexedAndColourPictures) {
  WebImage grey{PixelKind::kGrey, 3, 2, {0, 128, 255, 255, 128, 0}, {}};
  // Index 1 comes first, so the palette gives 200, then 0.
  WebImage indexed{PixelKind::kIndexed, 2, 1, {1, 0}, {{0, 0, 0}, {200, 200, 200}}};
  WebImage colour{PixelKind::kRgb, 1, 1, {255, 255, 255}, {}};
  std::string png;
  std::string error;
  ASSERT_TRUE(EncodePng(grey, png, error)) << error;
  test::GreyPicture read = test::ReadGreyPng(png);
  EXPECT_EQ(read.pixels, grey.pixels);
  ASSERT_TRUE(EncodePng(indexed, png, error)) << error;
  read = test::ReadGreyPng(png);
  EXPECT_EQ(read.pixels, (std::vector<std::uint8_t>{200, 0}));
  ASSERT_TRUE(EncodePng(colour, png, error)) << error;
  EXPECT_EQ(test::ReadGreyPng(png).pixels, (std::vector<std::uint8_t>{255}));
}

TEST(PngEncodingTest, RefusesWhatIsNoPicture) {
  std::string png;
  std::string error;
  EXPECT_FALSE(EncodePng(WebImage{PixelKind::kGrey, 0, 0, {}, {}}, png, error));
  EXPECT_EQ(error, "no picture to encode");
  // A 4 x 4 grey picture needs 16 bytes; only 2 are given.
  EXPECT_FALSE(EncodePng(WebImage{PixelKind::kGrey, 4, 4, {1, 2}, {}}, png, error));
  EXPECT_FALSE(EncodePng(WebImage{PixelKind::kIndexed, 1, 1, {0}, {}}, png, error));
  EXPECT_EQ(error, "a palette of 1 to 256 colours is needed");
}

TEST(PngEncodingTest, ShrinksByTheMeanOfThePixelsEachStandsFor) {
  // 4 x 2: a black and a white column pair; shrunk to 2 x 1.
  WebImage image{PixelKind::kIndexed, 4, 2, {0, 1, 1, 1, 0, 1, 1, 1}, {{0, 0, 0}, {200, 200, 200}}};
  // Colours are averaged, not indexes: the left 2 x 2 block gives (0 + 200 + 0 + 200) / 4 = 100,
  // the right one is 200 throughout.
  const WebImage small = ShrinkImage(image, 2);
  EXPECT_EQ(small.kind, PixelKind::kGrey);
  EXPECT_EQ(small.width, 2u);
  EXPECT_EQ(small.height, 1u);
  EXPECT_EQ(small.pixels, (std::vector<std::uint8_t>{100, 200}));
  // One palette entry that is not grey turns the result to RGB.
  image.palette[1] = {200, 0, 0};
  const WebImage red = ShrinkImage(image, 2);
  EXPECT_EQ(red.kind, PixelKind::kRgb);
  EXPECT_EQ(red.pixels, (std::vector<std::uint8_t>{100, 0, 0, 200, 0, 0}));
  // A width above the picture's own does not enlarge it.
  EXPECT_EQ(ShrinkImage(image, 8).width, 4u);
}

}  // namespace
}  // namespace orvex::web
