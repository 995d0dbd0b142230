// GIF87a files as other programs lay them out: interlaced rows, the colours
// in the image's own table, extension blocks before the image.
#include <gtest/gtest.h>

#include "files/gif_reader.h"
#include "gif_library.h"
#include "gif_reader_fixtures.h"
#include "picture_fixtures.h"
#include "platform/dos/dos_file.h"

namespace orvex {
namespace {

using testing::Colours;
using testing::DecodeWithGiflib;
using testing::EncodeWithGiflib;
using testing::Flatten;
using testing::GifFileShape;
using testing::GiflibLayout;
using testing::InterlacedRowOrder;
using testing::Loaded;
using testing::Picture;
using testing::ReadGif;
using testing::ReferenceGifOfShape;

RgbPalette SixBit(const std::vector<std::array<std::uint8_t, 3>>& colours) {
  RgbPalette palette{};
  for (std::size_t i = 0; i < palette.size() && i < colours.size(); ++i) {
    palette[i] = {static_cast<std::uint8_t>(colours[i][0] / 4),
                  static_cast<std::uint8_t>(colours[i][1] / 4),
                  static_cast<std::uint8_t>(colours[i][2] / 4)};
  }
  return palette;
}

// The picture's lines in the order an interlaced file stores them.
std::vector<std::uint8_t> StoredOrder(const Picture& picture) {
  Picture stored;
  for (const int y : InterlacedRowOrder(static_cast<int>(picture.size())))
    stored.push_back(picture[static_cast<std::size_t>(y)]);
  return Flatten(stored);
}

struct LayoutCase {
  const char* name;
  GiflibLayout layout;
  int lines;
};

class GiflibLayouts : public ::testing::TestWithParam<LayoutCase> {};

// giflib's files of a known picture load pixel for pixel in place, with the
// colours of the table the image uses, as giflib itself decodes them.
TEST_P(GiflibLayouts, LoadInPlaceWithTheImagesColours) {
  const LayoutCase c = GetParam();
  const Picture picture = testing::ChartPicture(static_cast<std::size_t>(c.lines), 7);
  const auto colours = Colours(16);
  const auto bytes = EncodeWithGiflib(640, c.lines, Flatten(picture), colours, c.layout);
  ASSERT_FALSE(bytes.empty());
  ASSERT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "GIF87a");
  // The file is laid out as asked: no global table when the image has its own.
  ASSERT_EQ((bytes[10] & 0x80) != 0, !c.layout.local_table);
  const testing::GifImage giflib = DecodeWithGiflib(bytes);
  ASSERT_EQ(giflib.error, 0);
  ASSERT_EQ(giflib.pixels, Flatten(picture));

  const Loaded loaded = ReadGif(bytes);
  ASSERT_EQ(loaded.header_code, dos::kIoOk);
  EXPECT_EQ(loaded.lines_code, dos::kIoOk);
  EXPECT_EQ(loaded.picture.Interlaced, c.layout.interlaced);
  EXPECT_EQ(loaded.picture.Height, c.lines);
  EXPECT_EQ(loaded.picture.Palette, SixBit(colours));
  EXPECT_EQ(testing::FirstDifference(loaded.lines, picture), "");
  if (c.layout.interlaced) {
    EXPECT_EQ(std::vector<int>(loaded.order.begin(), loaded.order.end()),
              InterlacedRowOrder(c.lines));
  } else {
    EXPECT_TRUE(loaded.order.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Giflib, GiflibLayouts,
    ::testing::Values(LayoutCase{"plain", {}, 200},
                      LayoutCase{"interlaced", {true, false, ""}, 200},
                      // Heights where passes are short or empty.
                      LayoutCase{"interlaced_1", {true, false, ""}, 1},
                      LayoutCase{"interlaced_3", {true, false, ""}, 3},
                      LayoutCase{"interlaced_13", {true, false, ""}, 13},
                      LayoutCase{"local_table", {false, true, ""}, 120},
                      LayoutCase{"comment", {false, false, "Chart of the North Atlantic"}, 60},
                      LayoutCase{"all_three", {true, true, "Interlaced, local colours"}, 790}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(GifReaderLayouts, InterlacedTallerThanTheSinkKeepsTheRowsThatFit) {
  // 1000 rows, the sink takes 790: rows 0 to 789 in place, as a plain file.
  const Picture picture = testing::RandomPicture(1000, 31);
  const Picture top(picture.begin(), picture.begin() + 790);
  for (const bool interlaced : {false, true}) {
    const auto bytes =
        EncodeWithGiflib(640, 1000, Flatten(picture), Colours(16), {interlaced, false, ""});
    const Loaded loaded = ReadGif(bytes, 790);
    EXPECT_EQ(loaded.lines_code, dos::kIoOk) << interlaced;
    EXPECT_EQ(testing::FirstDifference(loaded.lines, top), "") << interlaced;
  }
}

TEST(GifReaderLayouts, InterlacedRowsPastTheImageAreNotDrawn) {
  // Data for one line more than the descriptor's 9 rows: the picture ends
  // with its last pass; the extra line goes nowhere.
  const Picture picture = testing::RandomPicture(10, 32);
  const Picture nine(picture.begin(), picture.begin() + 9);
  std::vector<std::uint8_t> pixels = StoredOrder(nine);
  pixels.insert(pixels.end(), picture[9].begin(), picture[9].end());
  GifFileShape shape;
  shape.height = 9;
  shape.interlaced = true;
  const Loaded loaded = ReadGif(ReferenceGifOfShape(pixels, shape));
  EXPECT_EQ(loaded.lines_code, dos::kIoOk);
  EXPECT_EQ(testing::FirstDifference(loaded.lines, nine), "");
}

TEST(GifReaderLayouts, CutInterlacedFileKeepsTheRowsItHas) {
  const Picture picture = testing::RandomPicture(80, 33);
  GifFileShape shape;
  shape.height = 80;
  shape.interlaced = true;
  auto bytes = ReferenceGifOfShape(StoredOrder(picture), shape);
  bytes.resize(bytes.size() / 3);
  const Loaded loaded = ReadGif(bytes);
  EXPECT_EQ(loaded.lines_code, dos::kIoReadPastEnd);
  // The first pass, every 8th row, is complete; its rows are in place.
  ASSERT_GE(loaded.order.size(), 10u);
  for (std::size_t y = 0; y < 80; y += 8)
    EXPECT_EQ(loaded.lines[y], picture[y]) << y;
}

TEST(GifReaderLayouts, TheImagesOwnTableComesBeforeTheGlobalOne) {
  const Picture picture = testing::RandomPicture(4, 34, 4);
  for (const bool global : {false, true}) {
    GifFileShape shape;
    shape.height = 4;
    shape.table_bits = 2;
    shape.minimum_code_size = 2;
    shape.global_table = global;
    shape.colours = {{255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255}};
    shape.local_table = true;
    shape.local_colours = {{8, 16, 24}, {40, 80, 120}, {252, 0, 4}, {100, 101, 102}};
    const Loaded loaded = ReadGif(ReferenceGifOfShape(Flatten(picture), shape, {2, 0, true}));
    ASSERT_EQ(loaded.header_code, dos::kIoOk) << global;
    EXPECT_EQ(loaded.lines_code, dos::kIoOk) << global;
    // Four entries: the other twelve stay black, as with a short global table.
    EXPECT_EQ(loaded.picture.Palette, SixBit(shape.local_colours)) << global;
    EXPECT_EQ(testing::FirstDifference(loaded.lines, picture), "") << global;
  }
}

struct BlockCase {
  const char* name;
  const char* signature;
  std::vector<std::uint8_t> before_image;
  std::uint16_t header_code;
};

class BlocksBeforeTheImage : public ::testing::TestWithParam<BlockCase> {};

TEST_P(BlocksBeforeTheImage, AreSkippedOrRefused) {
  const BlockCase c = GetParam();
  const Picture picture = testing::RandomPicture(2, 35);
  GifFileShape shape;
  shape.signature = c.signature;
  shape.height = 2;
  shape.colours = Colours(16);
  shape.before_image = c.before_image;
  const Loaded loaded = ReadGif(ReferenceGifOfShape(Flatten(picture), shape));
  ASSERT_EQ(loaded.header_code, c.header_code);
  if (c.header_code != dos::kIoOk) return;
  EXPECT_EQ(loaded.lines_code, dos::kIoOk);
  EXPECT_EQ(loaded.picture.Palette, SixBit(Colours(16)));
  EXPECT_EQ(testing::FirstDifference(loaded.lines, picture), "");
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, BlocksBeforeTheImage,
    ::testing::Values(
        BlockCase{"none", "GIF87a", {}, dos::kIoOk},
        BlockCase{"comment", "GIF87a", {'!', 0xFE, 3, 'a', 'b', 'c', 0}, dos::kIoOk},
        BlockCase{"no_sub_blocks", "GIF87a", {'!', 0x01, 0}, dos::kIoOk},
        // Several extensions, one of several sub-blocks, one holding ',' and '!'.
        BlockCase{"several",
                  "GIF87a",
                  {'!', 0xF9, 4, 0, 0, 0, 0, 0, '!', 0xFF, 2, ',', '!', 1, ';', 0, '!', 0xFE, 0},
                  dos::kIoOk},
        // A separator that is neither ',' nor '!' is damage before the image.
        BlockCase{"trailer_first", "GIF87a", {';'}, kGifNoColourTable},
        BlockCase{"zero_byte", "GIF87a", {0}, kGifNoColourTable},
        BlockCase{"after_extension", "GIF87a", {'!', 0xFE, 1, 'x', 0, 0x2B}, kGifNoColourTable},
        // The signature is still checked first.
        BlockCase{"gif89a_damaged", "GIF89a", {0}, kGifNotGif87a},
        BlockCase{"gif89a_extension", "GIF89a", {'!', 0xFE, 1, 'x', 0}, kGifNotGif87a}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(GifReaderLayouts, ExtensionRunningPastTheEndIsAReadError) {
  GifFileShape shape;
  shape.colours = Colours(16);
  const auto whole = MakeGifFile(shape, {});
  // Screen, table, then an extension whose sub-block says 200 bytes follow.
  std::vector<std::uint8_t> bytes(whole.begin(), whole.begin() + 13 + 48);
  const std::vector<std::uint8_t> extension = {'!', 0xFE, 200, 'a', 'b'};
  bytes.insert(bytes.end(), extension.begin(), extension.end());
  EXPECT_EQ(ReadGif(bytes).header_code, dos::kIoReadPastEnd);
}

TEST(GifReaderLayouts, LocalTableFilesKeepTheOtherHeaderChecks) {
  GifFileShape shape;
  shape.global_table = false;
  shape.local_table = true;
  shape.local_colours = Colours(16);
  for (const int code_size : {1, 10}) {
    shape.minimum_code_size = code_size;
    EXPECT_EQ(ReadGif(MakeGifFile(shape, {2, 0x10, 0x11, 0})).header_code, kGifBadCodeSize)
        << code_size;
  }
  shape.minimum_code_size = 4;
  shape.signature = "GIF89a";
  EXPECT_EQ(ReadGif(MakeGifFile(shape, {2, 0x10, 0x11, 0})).header_code, kGifNotGif87a);
  // Neither table: refused as a file without a global table always was.
  shape.signature = "GIF87a";
  shape.local_table = false;
  EXPECT_EQ(ReadGif(MakeGifFile(shape, {2, 0x10, 0x11, 0})).header_code, kGifNoColourTable);
}

}  // namespace
}  // namespace orvex
