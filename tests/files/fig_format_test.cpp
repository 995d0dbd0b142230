/*
 * Checks the FIG writer and reader against fixed byte positions, against each other and on damaged
 * or foreign input, all in memory. WriteFig turns a picture into bytes, header first and line
 * records after it. ReadFig goes the other way and keeps the two result codes apart, so a test can
 * tell a bad header from records that end early. Tests change the bytes between the two calls, or
 * build them with ForeignFig for widths the writer helper does not produce.
 */
#include "files/fig_format.h"

#include <gtest/gtest.h>

#include "files/memory_stream.h"
#include "picture_fixtures.h"
#include "platform/dos/dos_file.h"

namespace orvex {
namespace {

using testing::ChartPicture;
using testing::Picture;
using testing::PictureCollector;
using testing::PictureFeeder;

// Entries differ from one another and stay within 0 to 63, so a swapped entry or colour component
// shows up in a comparison. Entry 3 is replaced by a value the layout test looks for byte by byte.
RgbPalette TestPalette() {
  RgbPalette palette{};
  for (std::size_t i = 0; i < palette.size(); ++i) {
    palette[i] = {static_cast<std::uint8_t>(63 - i), static_cast<std::uint8_t>(i * 4),
                  static_cast<std::uint8_t>(i)};
  }
  palette[3] = {63, 0, 32};
  return palette;
}

// The line count is cut to 16 bits, so a picture must have at most 65535 lines. The checks are
// EXPECT because ASSERT cannot be used in a function that returns a value.
std::vector<std::uint8_t> WriteFig(const Picture& picture, const RgbPalette& palette,
                                   std::uint8_t video_mode = 0x12) {
  MemoryByteSink sink;
  PictureFeeder feeder(picture);
  const auto lines = static_cast<std::uint16_t>(picture.size());
  EXPECT_EQ(WriteFigHeader(sink, lines, palette, video_mode), dos::kIoOk);
  EXPECT_EQ(WriteFigLines(sink, feeder, lines), dos::kIoOk);
  return sink.bytes();
}

// Low byte first: 640 is stored as 0x80, 0x02. The caller must make sure that `at + 1` is inside
// the vector.
std::uint16_t Word(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// When the header fails, `lines_code` keeps its initial 0 and `lines` stays empty, so
// `header_code` has to be looked at first.
struct ReadResult {
  std::uint16_t header_code = 0;
  std::uint16_t lines_code = 0;
  FigHeader header;
  Picture lines;
};

// `limit` is the number of lines the collector is set to take; the default puts no practical bound
// on it.
ReadResult ReadFig(const std::vector<std::uint8_t>& bytes, std::size_t limit = SIZE_MAX) {
  ReadResult result;
  MemoryByteSource source(bytes);
  result.header_code = ReadFigHeader(source, result.header);
  if (result.header_code != dos::kIoOk) return result;
  PictureCollector collector(limit);
  result.lines_code = ReadFigLines(source, result.header, collector);
  result.lines = collector.lines;
  return result;
}

TEST(FigFormat, PageOf790LinesHasTheDocumentedLayout) {
  const Picture picture = ChartPicture(790, 1);
  const std::vector<std::uint8_t> bytes = WriteFig(picture, TestPalette(), 0x12);
  // 812 header bytes and 790 records of 321 bytes: 812 + 253,590 = 254,402.
  ASSERT_EQ(bytes.size(), 254'402u);
  EXPECT_EQ(bytes.size(), kFigHeaderSize + 321u * 790u);
  EXPECT_EQ(Word(bytes, 40), 640);
  EXPECT_EQ(Word(bytes, 42), 790);
  EXPECT_EQ(bytes[39], 0x12);
  EXPECT_TRUE(std::equal(kFigSignature.begin(), kFigSignature.end(), bytes.begin()));
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "FIG90a");
  EXPECT_EQ(std::string(bytes.begin() + 16, bytes.begin() + 24), "QUENDRIS");
  EXPECT_EQ(std::string(bytes.begin() + 24, bytes.begin() + 31), " 1991, ");
  EXPECT_EQ(bytes[34], 0x1A);
  for (std::size_t i = 35; i < 39; ++i)
    EXPECT_EQ(bytes[i], 0) << i;
  // The palette takes 16 * 3 = 48 bytes from offset 44, so the zero padding starts at 92.
  for (std::size_t i = 92; i < kFigHeaderSize; ++i)
    ASSERT_EQ(bytes[i], 0) << i;
  // The palette entry (63, 0, 32) is stored as it is.
  EXPECT_EQ(bytes[44 + 9], 63);
  EXPECT_EQ(bytes[44 + 10], 0);
  EXPECT_EQ(bytes[44 + 11], 32);
}

TEST(FigFormat, PixelsPackHighNibbleFirstWithAZeroFiller) {
  Picture picture = testing::UniformPicture(1, 0);
  picture[0][0] = 5;
  picture[0][1] = 12;
  picture[0][638] = 15;
  picture[0][639] = 1;
  const std::vector<std::uint8_t> bytes = WriteFig(picture, TestPalette());
  ASSERT_EQ(bytes.size(), kFigHeaderSize + 321u);
  // Pixels 0 and 1 give 5 * 16 + 12 = 0x5C; pixels 638 and 639 give 15 * 16 + 1 = 0xF1 in byte
  // 319, the last that holds pixels.
  EXPECT_EQ(bytes[kFigHeaderSize], 0x5C);
  EXPECT_EQ(bytes[kFigHeaderSize + 319], 0xF1);
  EXPECT_EQ(bytes[kFigHeaderSize + 320], 0x00);  // filler
}

TEST(FigFormat, RoundTripKeepsPixelsAndPalette) {
  const Picture picture = testing::RandomPicture(57, 7);
  const ReadResult read = ReadFig(WriteFig(picture, TestPalette()));
  EXPECT_EQ(read.header_code, dos::kIoOk);
  EXPECT_EQ(read.lines_code, dos::kIoOk);
  EXPECT_EQ(read.header.Width, 640);
  EXPECT_EQ(read.header.Lines, 57);
  EXPECT_EQ(read.header.Palette, TestPalette());
  EXPECT_EQ(testing::FirstDifference(read.lines, picture), "");
}

TEST(FigFormat, SignatureIsNotCompared) {
  const Picture picture = testing::RandomPicture(3, 8);
  std::vector<std::uint8_t> bytes = WriteFig(picture, TestPalette());
  // Covers offsets 0 to 34, the 0x1A included, and stops short of the mode, width and line count,
  // which the reader still needs.
  std::fill(bytes.begin(), bytes.begin() + 35, 'x');
  const ReadResult read = ReadFig(bytes);
  EXPECT_EQ(read.lines_code, dos::kIoOk);
  EXPECT_EQ(testing::FirstDifference(read.lines, picture), "");
}

TEST(FigFormat, TruncatedFileDrawsTheLinesItHasAndReturns100) {
  const Picture picture = testing::RandomPicture(500, 9);
  std::vector<std::uint8_t> bytes = WriteFig(picture, TestPalette());
  // Leaves 100 whole records and 50 bytes of the next. The partial record must not reach the sink,
  // though the header still says 500 lines.
  bytes.resize(kFigHeaderSize + 321u * 100u + 50u);
  const ReadResult read = ReadFig(bytes);
  EXPECT_EQ(read.header.Lines, 500);
  EXPECT_EQ(read.lines_code, dos::kIoReadPastEnd);
  ASSERT_EQ(read.lines.size(), 100u);
  EXPECT_TRUE(std::equal(read.lines.begin(), read.lines.end(), picture.begin()));
}

TEST(FigFormat, ShortHeaderIsAReadError) {
  // One byte short of the 812-byte header.
  const std::vector<std::uint8_t> bytes(811, 0);
  EXPECT_EQ(ReadFig(bytes).header_code, dos::kIoReadPastEnd);
  EXPECT_EQ(ReadFig({}).header_code, dos::kIoReadPastEnd);
}

TEST(FigFormat, LineCountZeroReadsNoRecord) {
  const std::vector<std::uint8_t> bytes = WriteFig({}, TestPalette());
  const ReadResult read = ReadFig(bytes);
  EXPECT_EQ(read.lines_code, dos::kIoOk);
  EXPECT_TRUE(read.lines.empty());
}

TEST(FigFormat, ReaderStopsWhenTheSinkIsFull) {
  const Picture picture = testing::RandomPicture(20, 10);
  // The collector takes 5 of the 20 lines; stopping early for that reason still counts as success.
  const ReadResult read = ReadFig(WriteFig(picture, TestPalette()), 5);
  EXPECT_EQ(read.lines_code, dos::kIoOk);
  EXPECT_EQ(read.lines.size(), 5u);
}

// A header of the given width and line count followed by records in which
// every byte holds the record number's low nibble in both halves.
std::vector<std::uint8_t> ForeignFig(std::uint16_t width, std::uint16_t lines) {
  FigHeader header{.VideoMode = 0, .Width = width, .Lines = lines, .Palette = {}};
  const auto head = EncodeFigHeader(header);
  std::vector<std::uint8_t> bytes(head.begin(), head.end());
  for (std::uint16_t line = 0; line < lines; ++line) {
    // Counting from 1 makes the first record 0x11, the next 0x22, so even the first line differs
    // from a zeroed buffer.
    const auto nibble = static_cast<std::uint8_t>((line + 1) & 0x0F);
    bytes.insert(bytes.end(), FigLineRecordSize(width), static_cast<std::uint8_t>(nibble * 17));
  }
  return bytes;
}

struct WidthCase {
  std::uint16_t width;
  std::size_t pixels_drawn;  // of each line's 640
};

class FigWidth : public ::testing::TestWithParam<WidthCase> {};

// Records follow the width in the header; the reader keeps in step with them
// whatever their size and hands on the first 640 pixels. Columns a narrow
// line does not reach keep what the buffer held (0 for the first line).
TEST_P(FigWidth, RecordsOfOtherWidthsStayInStep) {
  const WidthCase c = GetParam();
  const ReadResult read = ReadFig(ForeignFig(c.width, 3));
  ASSERT_EQ(read.lines_code, dos::kIoOk);
  ASSERT_EQ(read.lines.size(), 3u);
  for (std::size_t line = 0; line < 3; ++line) {
    for (std::size_t x = 0; x < kPictureWidth; ++x) {
      // The second and third lines are compared with the line before, so for width 101 columns 101
      // to 639 stay 0 in all three. The spare half byte of an odd width is filled too and would
      // show if it were drawn.
      const std::uint8_t expected = x < c.pixels_drawn ? static_cast<std::uint8_t>(line + 1)
                                                       : (line == 0 ? 0 : read.lines[line - 1][x]);
      ASSERT_EQ(read.lines[line][x], expected) << "line " << line << " x " << x;
    }
  }
}

// Covers an empty line, odd widths, both sides of 640 and the largest 16-bit width.
INSTANTIATE_TEST_SUITE_P(Widths, FigWidth,
                         ::testing::Values(WidthCase{0, 0}, WidthCase{1, 1}, WidthCase{101, 101},
                                           WidthCase{639, 639}, WidthCase{640, 640},
                                           WidthCase{1022, 640}, WidthCase{1023, 640},
                                           WidthCase{4000, 640}, WidthCase{65535, 640}));

}  // namespace
}  // namespace orvex
