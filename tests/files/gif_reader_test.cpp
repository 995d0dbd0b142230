/*
 * These tests hand GIF bytes in memory to the reader and compare its result codes, palette and
 * drawn lines with pictures known beforehand. The bytes come from the project's own writer, from
 * giflib, from a reference encoder, or from code lists built by hand for damaged and unusual
 * streams. ReadGif reads the header first and goes on to the lines only if that succeeds, so a
 * line result means something only next to a good header code. The last parameter of ReadGif caps
 * the sink, which shows how a load ends when no more lines are wanted.
 */
#include "files/gif_reader.h"

#include <gtest/gtest.h>

#include "files/gif_encoder.h"
#include "files/gif_writer.h"
#include "files/memory_stream.h"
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
using testing::Loaded;
using testing::LzwOptions;
using testing::MakeGifFile;
using testing::PackGifCodes;
using testing::Picture;
using testing::ReadGif;
using testing::ReferenceGif;
using testing::ReferenceLzwCodes;

TEST(GifReader, OurFilesLoadBackWithTheirPalette) {
  RgbPalette palette{};
  // The components stay within six bits: entry 15 is 60, 48, 45. Only such values can come back
  // unchanged from the file's eight-bit table.
  for (std::size_t i = 0; i < palette.size(); ++i) {
    palette[i] = {static_cast<std::uint8_t>(i * 4), static_cast<std::uint8_t>(63 - i),
                  static_cast<std::uint8_t>(i * 3)};
  }
  const Picture picture = testing::ChartPicture(300, 2);
  MemoryByteSink sink;
  testing::PictureFeeder feeder(picture);
  GifEncoderTables tables;
  ASSERT_TRUE(tables.Obtain());
  // The calls follow the order of the file: header, encoder start, lines, closing. All of them
  // append to the same sink, so another order would give another file, and each must return 0
  // before the next makes sense.
  ASSERT_EQ(WriteGifHeader(sink, 300, palette, 16), 0);
  GifEncoder encoder(sink, tables, 4);
  ASSERT_EQ(encoder.Start(), 0);
  ASSERT_EQ(WriteGifLines(encoder, feeder, 300), 0);
  ASSERT_EQ(WriteGifClosing(encoder, sink, 0x12), 0);

  const Loaded loaded = ReadGif(sink.bytes());
  EXPECT_EQ(loaded.header_code, dos::kIoOk);
  EXPECT_EQ(loaded.lines_code, dos::kIoOk);
  EXPECT_EQ(loaded.picture.Height, 300);
  EXPECT_EQ(loaded.picture.Palette, palette);
  EXPECT_EQ(testing::FirstDifference(loaded.lines, picture), "");
}

TEST(GifReader, EverySixBitValueSurvivesTheEightBitTable) {
  // The writer scales up to eight bits and the reader divides by 4, dropping the remainder: 32 is
  // stored as 130 and 130 / 4 is 32 again, 63 is stored as 255 and comes back as 63. A scale that
  // rounded any value below four times itself would lose a step here.
  for (int v = 0; v < 64; ++v)
    EXPECT_EQ(GifColourValue(static_cast<std::uint8_t>(v)) / 4, v);
}

struct GiflibCase {
  const char* name;
  int colours;
  int lines;
  unsigned seed;
};

class GiflibFiles : public ::testing::TestWithParam<GiflibCase> {};

// GIF87a files written by giflib load as giflib itself decodes them.
TEST_P(GiflibFiles, LoadAsGiflibDecodesThem) {
  const GiflibCase c = GetParam();
  const Picture picture =
      testing::RandomPicture(static_cast<std::size_t>(c.lines), c.seed, c.colours);
  const std::vector<std::uint8_t> bytes =
      EncodeWithGiflib(640, c.lines, Flatten(picture), Colours(c.colours));
  // An empty vector has no first six bytes to look at, so this check has to come before the
  // signature is compared.
  ASSERT_FALSE(bytes.empty());
  // The reader refuses other signatures, so a GIF89a file here would test the refusal and not the
  // decoding.
  ASSERT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "GIF87a");
  const Loaded loaded = ReadGif(bytes);
  ASSERT_EQ(loaded.header_code, dos::kIoOk);
  EXPECT_EQ(loaded.lines_code, dos::kIoOk);
  EXPECT_EQ(testing::FirstDifference(loaded.lines, picture), "");
  const auto colours = Colours(c.colours);
  for (std::size_t i = 0; i < loaded.picture.Palette.size(); ++i) {
    // Entries the file has are divided by 4, the rest must be black. With two colours, entry 1 is
    // stored as 248, 13, 4 and expected as 62, 3, 1, while entries 2 to 15 are expected as zeros.
    // The condition also keeps the index inside the shorter colour list.
    const RgbEntry expected = static_cast<int>(i) < c.colours
                                  ? RgbEntry{static_cast<std::uint8_t>(colours[i][0] / 4),
                                             static_cast<std::uint8_t>(colours[i][1] / 4),
                                             static_cast<std::uint8_t>(colours[i][2] / 4)}
                                  : RgbEntry{};
    EXPECT_EQ(loaded.picture.Palette[i], expected) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Giflib, GiflibFiles,
                         ::testing::Values(GiflibCase{"sixteen", 16, 200, 1},
                                           // Random pixels in 16 colours fill the
                                           // table to its limit again and again.
                                           GiflibCase{"full_tables", 16, 790, 2},
                                           GiflibCase{"two", 2, 100, 3},
                                           GiflibCase{"four", 4, 50, 4}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(GifReader, TwoColourTableLeavesTheOtherEntriesBlack) {
  const Picture picture = testing::RandomPicture(3, 5, 2);
  const auto bytes = EncodeWithGiflib(640, 3, Flatten(picture), {{10, 20, 30}, {250, 150, 50}});
  const Loaded loaded = ReadGif(bytes);
  ASSERT_EQ(loaded.header_code, dos::kIoOk);
  // One bit would be enough for two colours, but GIF data starts at a code size of 2. The code
  // size therefore does not tell how many colours the table holds.
  EXPECT_EQ(loaded.picture.MinimumCodeSize, 2);
  // 10, 20, 30 divided by 4 without remainder give 2, 5, 7; likewise 250, 150, 50 give 62, 37, 12.
  EXPECT_EQ(loaded.picture.Palette[0], (RgbEntry{2, 5, 7}));
  EXPECT_EQ(loaded.picture.Palette[1], (RgbEntry{62, 37, 12}));
  for (std::size_t i = 2; i < loaded.picture.Palette.size(); ++i)
    EXPECT_EQ(loaded.picture.Palette[i], RgbEntry{}) << i;
  EXPECT_EQ(testing::FirstDifference(loaded.lines, picture), "");
}

struct StreamCase {
  const char* name;
  LzwOptions options;
};

class ReferenceStreams : public ::testing::TestWithParam<StreamCase> {};

// Streams giflib does not write: a table kept full at width 12 for a while
// before the clear (deferred clear), codes up to 4095, and a stream that
// starts without a clear code. Ours and giflib decode them alike.
TEST_P(ReferenceStreams, DecodeAsGiflibDoes) {
  const StreamCase c = GetParam();
  const Picture picture = testing::RandomPicture(200, 21);
  const auto bytes = ReferenceGif(Flatten(picture), 200, c.options);
  const testing::GifImage image = DecodeWithGiflib(bytes);
  // giflib has to accept the stream and give the right pixels first. After that, a difference in
  // our lines can only come from our reader, not from a bad reference file.
  ASSERT_EQ(image.error, 0);
  ASSERT_EQ(image.pixels, Flatten(picture));
  const Loaded loaded = ReadGif(bytes);
  EXPECT_EQ(loaded.lines_code, dos::kIoOk);
  EXPECT_EQ(testing::FirstDifference(loaded.lines, picture), "");
}

// The picture has 200 x 640 = 128,000 pixels and a code covers at least one, so a count of 1 << 30
// is never reached and the full table stays in use to the end.
INSTANTIATE_TEST_SUITE_P(Reference, ReferenceStreams,
                         ::testing::Values(StreamCase{"clear_when_full", {4, 0, true}},
                                           StreamCase{"deferred_clear", {4, 3000, true}},
                                           StreamCase{"never_cleared", {4, 1 << 30, true}},
                                           StreamCase{"no_leading_clear", {4, 0, false}}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(GifReader, CodeEqualToTheNextFreeCodeIsNotBad) {
  // A uniform run: codes 18, 19, ... each arrive as the next free code.
  const Picture picture = testing::UniformPicture(4, 9);
  // After the clear and the pixel 9, code 18 arrives while 18 is still undefined. The decoder has
  // to build it from the string before plus that string's first pixel, giving 9 9; code 19 then
  // gives three pixels in the same way.
  const auto bytes = ReferenceGif(Flatten(picture), 4, {});
  const Loaded loaded = ReadGif(bytes);
  EXPECT_EQ(loaded.lines_code, dos::kIoOk);
  EXPECT_EQ(testing::FirstDifference(loaded.lines, picture), "");
}

TEST(GifReader, CodesAboveTheNextFreeAreCountedInTheResult) {
  const int bad_codes[] = {1, 2, 255, 256, 300};
  for (const int bad : bad_codes) {
    // Clear, a pixel, then `bad` codes far beyond the table, then the end.
    std::vector<std::uint16_t> codes = {16, 3};
    std::vector<int> widths = {5, 5};
    for (int i = 0; i < bad; ++i) {
      // The clear in each round puts the next free code back to 18 and the width back to 5.
      // Without it the table would grow with the codes, until 30 was a defined code and five bits
      // were no longer the right width.
      codes.push_back(16);
      widths.push_back(5);
      codes.push_back(3);
      widths.push_back(5);
      codes.push_back(30);  // next free is 18
      widths.push_back(5);
    }
    codes.push_back(17);
    widths.push_back(5);
    GifFileShape shape;
    const Loaded loaded = ReadGif(MakeGifFile(shape, PackGifCodes(codes, widths)));
    ASSERT_EQ(loaded.header_code, dos::kIoOk);
    EXPECT_EQ(loaded.lines_code, GifBadCodeResult(static_cast<std::uint32_t>(bad))) << bad;
  }
  // Each bad code lowers the 16-bit result by 256: 65536 - 256 = 65280 and 65536 - 512 = 65024.
  // Going on like that, 256 bad codes would arrive at 0, the value for success, hence the equal
  // results for 255 and 256 below.
  EXPECT_EQ(GifBadCodeResult(1), 65280);
  EXPECT_EQ(GifBadCodeResult(2), 65024);
  // A count that is a multiple of 256 must not read as success.
  EXPECT_EQ(GifBadCodeResult(256), GifBadCodeResult(255));
  EXPECT_NE(GifBadCodeResult(256), 0);
}

TEST(GifReader, DataOfOneLineAndFivePixelsMoreDrawTwoLines) {
  // 640 x 100 + 5 pixels in a file that says 100 lines: 101 lines drawn, the
  // last with 5 new pixels and 635 of the line before.
  Picture picture = testing::RandomPicture(101, 22);
  std::vector<std::uint8_t> pixels = Flatten(picture);
  pixels.resize(640u * 100u + 5u);
  const auto bytes = ReferenceGif(pixels, 100, {});
  const Loaded loaded = ReadGif(bytes);
  // Height repeats what the file says and does not limit the lines of a plain image. The data
  // decides, so a sink must be ready for more lines than Height.
  EXPECT_EQ(loaded.picture.Height, 100);
  EXPECT_EQ(loaded.lines_code, dos::kIoOk);
  ASSERT_EQ(loaded.lines.size(), 101u);
  for (std::size_t x = 0; x < 640; ++x) {
    EXPECT_EQ(loaded.lines[100][x], x < 5 ? picture[100][x] : picture[99][x]) << x;
  }
}

struct HeaderCase {
  const char* name;
  GifFileShape shape;
  std::uint16_t expected;
};

class GifHeaderChecks : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(GifHeaderChecks, RefuseWithTheirCode) {
  const HeaderCase c = GetParam();
  // Only the header result is judged, so one small data block serves all code sizes. It is packed
  // for code size 4, where its first code at width 5 is the clear code 16.
  const auto bytes = MakeGifFile(c.shape, {2, 0x10, 0x11, 0});
  EXPECT_EQ(ReadGif(bytes).header_code, c.expected);
}

// Sets just the three fields the header checks look at and leaves the others at their defaults, so
// that a case differs from a good file only where it means to.
GifFileShape Shape(const char* signature, int code_size, bool global_table) {
  GifFileShape shape;
  shape.signature = signature;
  shape.minimum_code_size = code_size;
  shape.global_table = global_table;
  return shape;
}

// Files with several faults pin down the order of the checks. A code size of 0 without a table
// must report the size, although the table's place in the file comes earlier. Code sizes 1, 2, 9
// and 10 lie on both sides of the accepted range, 2 to 9.
INSTANTIATE_TEST_SUITE_P(
    Checks, GifHeaderChecks,
    ::testing::Values(HeaderCase{"gif89a", Shape("GIF89a", 4, true), kGifNotGif87a},
                      HeaderCase{"not_gif", Shape("PNG\r\n\x1a", 4, true), kGifNotGif87a},
                      HeaderCase{"code_size_1", Shape("GIF87a", 1, true), kGifBadCodeSize},
                      HeaderCase{"code_size_10", Shape("GIF87a", 10, true), kGifBadCodeSize},
                      // The signature is checked first, the code size second.
                      HeaderCase{"both_wrong", Shape("GIF89a", 10, false), kGifNotGif87a},
                      HeaderCase{"no_table", Shape("GIF87a", 4, false), kGifNoColourTable},
                      HeaderCase{"size_before_table", Shape("GIF87a", 0, false), kGifBadCodeSize},
                      HeaderCase{"code_size_2", Shape("GIF87a", 2, true), 0},
                      HeaderCase{"code_size_9", Shape("GIF87a", 9, true), 0}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(GifReader, ShortFilesFailWithReadPastEnd) {
  const auto whole = MakeGifFile(GifFileShape{}, {2, 0x10, 0x11, 0});
  // The screen part and the 16-entry table take 13 + 48 = 61 bytes and the image descriptor ten
  // more. So 19, 20 and 60 end inside the table and 70 inside the descriptor. An empty file is a
  // read error too, not a wrong signature.
  for (const std::size_t size :
       {std::size_t{0}, std::size_t{19}, std::size_t{20}, std::size_t{60}, std::size_t{70}}) {
    const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(size));
    EXPECT_EQ(ReadGif(cut).header_code, dos::kIoReadPastEnd) << size;
  }
}

TEST(GifReader, DataWithoutEndCodeReadsOnUntilTheFileEnds) {
  const Picture picture = testing::RandomPicture(10, 23);
  auto bytes = ReferenceGif(Flatten(picture), 10, {});
  // Cut the stream inside its data: lines decoded so far stay.
  bytes.resize(bytes.size() / 2);
  const Loaded loaded = ReadGif(bytes);
  EXPECT_EQ(loaded.lines_code, dos::kIoReadPastEnd);
  ASSERT_FALSE(loaded.lines.empty());
  ASSERT_LT(loaded.lines.size(), 10u);
  // The last line is left out of the comparison: the cut may fall inside it, and then its right
  // part still holds pixels of the line before.
  for (std::size_t y = 0; y + 1 < loaded.lines.size(); ++y)
    EXPECT_EQ(loaded.lines[y], picture[y]);
}

TEST(GifReader, ImageWidthsBeyondTheLineBufferStayInStep) {
  // Lines of 1500 pixels: each loaded line is the first 640 of its line.
  for (const int width : {641, 1024, 1025, 1500}) {
    const int height = 6;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      // The row number times 5 shifts each row against the one above. At width 1024, a multiple of
      // 16, all rows would otherwise be alike and a reader that lost its place by a row would
      // pass; with the shift, row 1 starts with 5.
      pixels[i] = static_cast<std::uint8_t>((i / static_cast<std::size_t>(width) * 5 + i) % 16);
    }
    std::vector<int> widths;
    GifFileShape shape;
    shape.width = width;
    shape.height = height;
    const auto bytes =
        MakeGifFile(shape, PackGifCodes(ReferenceLzwCodes(pixels, {}, &widths), widths));
    const Loaded loaded = ReadGif(bytes);
    ASSERT_EQ(loaded.lines_code, dos::kIoOk) << width;
    // Pixels beyond column 640 must be dropped, not carried into a new line. At width 1500 the
    // 9,000 pixels would otherwise fill 14 lines instead of 6.
    ASSERT_EQ(loaded.lines.size(), static_cast<std::size_t>(height)) << width;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < 640; ++x) {
        ASSERT_EQ(loaded.lines[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)],
                  pixels[static_cast<std::size_t>(y * width + x)])
            << width << " " << y << " " << x;
      }
    }
  }
}

TEST(GifReader, ZeroWidthDrawsNothing) {
  GifFileShape shape;
  shape.width = 0;
  shape.height = 50;
  // The second code of this data is 24, which is undefined right after a clear, and still the
  // result is success: at width 0 the codes do not affect it.
  const Loaded loaded = ReadGif(MakeGifFile(shape, {3, 0x10, 0x23, 0x02, 0}));
  EXPECT_EQ(loaded.header_code, dos::kIoOk);
  EXPECT_EQ(loaded.picture.Height, 50);
  EXPECT_EQ(loaded.lines_code, dos::kIoOk);
  EXPECT_TRUE(loaded.lines.empty());
}

TEST(GifReader, StopsWhenTheSinkIsFull) {
  const Picture picture = testing::RandomPicture(30, 24);
  const Loaded loaded = ReadGif(ReferenceGif(Flatten(picture), 30, {}), 7);
  // A full sink is a normal end of the load, not an error, even with 23 lines left in the file.
  EXPECT_EQ(loaded.lines_code, dos::kIoOk);
  EXPECT_EQ(loaded.lines.size(), 7u);
}

TEST(GifReader, EmptySubBlocksBeforeTheDataAreSkipped) {
  const Picture picture = testing::RandomPicture(2, 25);
  std::vector<int> widths;
  const auto codes = ReferenceLzwCodes(Flatten(picture), {}, &widths);
  // A length of zero normally ends the image data. Ahead of the first data byte the reader has to
  // pass over it, or this picture would come out empty.
  std::vector<std::uint8_t> blocks = {0, 0};
  const auto packed = PackGifCodes(codes, widths);
  blocks.insert(blocks.end(), packed.begin(), packed.end());
  GifFileShape shape;
  shape.height = 2;
  const Loaded loaded = ReadGif(MakeGifFile(shape, blocks));
  EXPECT_EQ(loaded.lines_code, dos::kIoOk);
  EXPECT_EQ(testing::FirstDifference(loaded.lines, picture), "");
}

TEST(GifReader, DamagedPrefixChainsNeitherHangNorOverflow) {
  // Codes that run ahead of the table, then many that use entries built from
  // them, at the widest width: the decoder must stay inside its tables.
  std::vector<std::uint16_t> codes = {16, 1};
  std::vector<int> widths = {5, 5};
  int width = 5;
  int next = 18;
  // From 18 to 4095 there are 4,078 free codes, so 6,000 rounds fill the table and then go on with
  // it full, since no clear is sent.
  for (int i = 0; i < 6000; ++i) {
    // The multiplier scatters the codes over the whole width. The second round already gives 982 %
    // 32 = 22 while the next free code is 19.
    const int code = (i * 977 + 5) % (1 << width);
    // A clear would empty the table and an end code would stop the decoder, and either would cut
    // the damage short.
    if (code == 16 || code == 17) continue;
    codes.push_back(static_cast<std::uint16_t>(code));
    widths.push_back(width);
    if (next < 4096) ++next;
    // Keeps the packed widths in line with a growing table: when the next free code reaches 32 the
    // width becomes 6, and it stays at 12 once the table is full.
    if (next >= (1 << width) && width < 12) ++width;
  }
  codes.push_back(17);
  widths.push_back(width);
  GifFileShape shape;
  shape.height = 790;
  const Loaded loaded = ReadGif(MakeGifFile(shape, PackGifCodes(codes, widths)));
  EXPECT_EQ(loaded.header_code, dos::kIoOk);
  EXPECT_NE(loaded.lines_code, dos::kIoOk);  // bad codes, or the data ran out of step
}

}  // namespace
}  // namespace orvex
