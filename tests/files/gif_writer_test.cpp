/*
 * These tests save pictures into memory and examine the bytes at three depths: fixed offsets in
 * the file, the data sub-blocks, and the single codes inside them. WriteGif runs the whole save;
 * SubBlocks then removes the block lengths, and TraceCodes splits the joined data into codes by
 * following the table growth a decoder would see. Whole files also go through giflib, so that the
 * writer is not judged by the project's own reader. A sink of limited capacity stands for a full
 * disk.
 */
#include "files/gif_writer.h"

#include <gtest/gtest.h>

#include <memory_resource>

#include "files/gif_encoder.h"
#include "files/memory_stream.h"
#include "gif_library.h"
#include "picture_fixtures.h"
#include "platform/dos/dos_file.h"

namespace orvex {
namespace {

using testing::DecodeWithGiflib;
using testing::Picture;
using testing::PictureFeeder;

// Red climbs from 3 to 63, green falls from 60 to 0 and blue counts the entries, so swapped
// components or shifted entries show up in a comparison.
RgbPalette RampPalette() {
  RgbPalette palette{};
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const auto v = static_cast<std::uint8_t>(i * 4 + 3);
    palette[i] = {v, static_cast<std::uint8_t>(63 - v), static_cast<std::uint8_t>(i)};
  }
  // This entry has the full, a middle and the zero value, which the layout test expects in the
  // file as 255, 130 and 0.
  palette[1] = {63, 32, 0};
  return palette;
}

struct Written {
  std::uint16_t code = 0;
  std::vector<std::uint8_t> bytes;
};

// Runs the steps of a save in file order. Each step runs only while the code is still 0, so the
// first failure ends the save and its code is the one returned. The bytes are handed back in
// either case.
Written WriteGif(const Picture& picture, const RgbPalette& palette, std::uint8_t video_mode = 0x12,
                 std::size_t capacity = SIZE_MAX) {
  Written written;
  MemoryByteSink sink(capacity);
  PictureFeeder feeder(picture);
  GifEncoderTables tables;
  EXPECT_TRUE(tables.Obtain());
  const auto lines = static_cast<std::uint16_t>(picture.size());
  written.code = WriteGifHeader(sink, lines, palette, kPaletteColours);
  GifEncoder encoder(sink, tables, GifColourBits(kPaletteColours));
  if (written.code == 0) written.code = encoder.Start();
  if (written.code == 0) written.code = WriteGifLines(encoder, feeder, lines);
  if (written.code == 0) written.code = WriteGifClosing(encoder, sink, video_mode);
  written.bytes = sink.bytes();
  return written;
}

std::vector<std::uint8_t> Flatten(const Picture& picture) {
  std::vector<std::uint8_t> pixels;
  for (const auto& line : picture)
    pixels.insert(pixels.end(), line.begin(), line.end());
  return pixels;
}

// The data sub-blocks of a file we wrote, as one byte stream, and their
// sizes.
struct DataBlocks {
  std::vector<std::uint8_t> data;
  std::vector<std::size_t> sizes;
};

DataBlocks SubBlocks(const std::vector<std::uint8_t>& bytes) {
  DataBlocks blocks;
  // The data starts after the screen part of 13 bytes, 48 bytes of colour table, a descriptor of
  // 10 and the code size byte. This offset holds only for files with 16 colours, and the walk
  // relies on a complete file, so callers check the result code first.
  std::size_t at = 72;
  while (at < bytes.size() && bytes[at] != 0) {
    const std::size_t n = bytes[at];
    blocks.sizes.push_back(n);
    blocks.data.insert(blocks.data.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at + 1),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at + 1 + n));
    at += n + 1;
  }
  return blocks;
}

TEST(GifWriter, ColourValuesScaleFrom6To8Bits) {
  EXPECT_EQ(GifColourValue(0), 0);
  // On a scale to 255, 32 of 63 is 129.5. A plain shift by two bits would give 128 here and 252
  // for 63, so full brightness would be lost.
  EXPECT_EQ(GifColourValue(32), 130);
  EXPECT_EQ(GifColourValue(63), 255);
  EXPECT_EQ(GifColourBits(16), 4);
  EXPECT_EQ(GifColourBits(2), 1);
  EXPECT_EQ(GifColourBits(256), 8);
}

TEST(GifWriter, ElevenBlackLinesHaveTheDocumentedLayout) {
  const Written gif = WriteGif(testing::UniformPicture(11, 0), RampPalette(), 0x12);
  ASSERT_EQ(gif.code, dos::kIoOk);
  const std::vector<std::uint8_t>& b = gif.bytes;
  // The checks below read up to offset 73 and the last 20 bytes, so a short file has to stop the
  // test here.
  ASSERT_GT(b.size(), 72u + 20u);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 6), "GIF87a");
  EXPECT_EQ(b[6] | (b[7] << 8), 640);
  EXPECT_EQ(b[8] | (b[9] << 8), 11);
  // In binary 1 101 0 011: a global table follows, six bits per primary colour, not sorted, and 2
  // to the power of 3 + 1 = 16 entries.
  EXPECT_EQ(b[10], 0xD3);
  EXPECT_EQ(b[11], 0);
  EXPECT_EQ(b[12], 0);
  // Palette entry 1 (63, 32, 0) in the colour table.
  EXPECT_EQ(b[13 + 3], 255);
  EXPECT_EQ(b[13 + 4], 130);
  EXPECT_EQ(b[13 + 5], 0);
  EXPECT_EQ(b[61], 0x2C);
  for (std::size_t i = 62; i < 66; ++i)
    EXPECT_EQ(b[i], 0) << i;
  EXPECT_EQ(b[66] | (b[67] << 8), 640);
  EXPECT_EQ(b[68] | (b[69] << 8), 11);
  // The two top bits are clear, so the image has no table of its own and its rows are not
  // interlaced.
  EXPECT_EQ(b[70], 3);
  EXPECT_EQ(b[71], 4);
  // The first code is the clear code 16 at width 5.
  EXPECT_EQ(b[73] & 0x1F, 16);
  // The maker record closes the file.
  const std::vector<std::uint8_t> tail(b.end() - 20, b.end());
  const std::string maker = "QUENDRIS ORVEX 87";
  // The tail is the zero length that ends the data, the GIF trailer 0x3B, 17 characters and the
  // video mode, 20 bytes together.
  std::vector<std::uint8_t> expected = {0x00, 0x3B};
  expected.insert(expected.end(), maker.begin(), maker.end());
  expected.push_back(0x12);
  EXPECT_EQ(tail, expected);
  // Sub-blocks run up to the record.
  std::size_t at = 72;
  while (b[at] != 0)
    at += b[at] + 1u;
  EXPECT_EQ(at, b.size() - 20);
}

TEST(GifWriter, SubBlocksHold251Or252BytesAndTheLastAtMost253) {
  const Written gif = WriteGif(testing::RandomPicture(40, 3), RampPalette());
  ASSERT_EQ(gif.code, dos::kIoOk);
  const DataBlocks blocks = SubBlocks(gif.bytes);
  ASSERT_GT(blocks.sizes.size(), 10u);
  // The last block is left out because it takes whatever remains when the data ends.
  for (std::size_t i = 0; i + 1 < blocks.sizes.size(); ++i) {
    EXPECT_TRUE(blocks.sizes[i] == 251 || blocks.sizes[i] == 252) << i << ": " << blocks.sizes[i];
  }
  EXPECT_LE(blocks.sizes.back(), 253u);
}

// Reads the codes of our data back with the decoder's width rule, to look
// at the code stream itself.
struct CodeTrace {
  std::vector<std::uint16_t> codes;
  std::vector<int> widths;
};

// Follows the decoder's table without storing strings: the next free code alone decides the width.
// With code size 4, the first code after a clear adds no entry and the following 14 raise the next
// free code from 18 to 32. So 15 codes have width 5 and the sixteenth has width 6.
CodeTrace TraceCodes(const std::vector<std::uint8_t>& data, int minimum_code_size) {
  CodeTrace trace;
  const int clear = 1 << minimum_code_size;
  int width = minimum_code_size + 1;
  int next = clear + 2;
  bool first = true;
  std::size_t bit = 0;
  while (bit + static_cast<std::size_t>(width) <= data.size() * 8) {
    int code = 0;
    for (int i = 0; i < width; ++i, ++bit) {
      // GIF packs codes from the lowest bit up, and a code may run on into the next byte, so the
      // bits are collected one at a time.
      code |= ((data[bit / 8] >> (bit % 8)) & 1) << i;
    }
    trace.codes.push_back(static_cast<std::uint16_t>(code));
    trace.widths.push_back(width);
    if (code == clear + 1) break;
    if (code == clear) {
      width = minimum_code_size + 1;
      next = clear + 2;
      first = true;
      continue;
    }
    if (!first && next < 4096) ++next;
    first = false;
    if (next >= (1 << width) && width < 12) ++width;
  }
  return trace;
}

TEST(GifWriter, CodeWidthGrowsFrom5To12AndStartsAt5AfterEveryReset) {
  const Written gif = WriteGif(testing::RandomPicture(120, 4), RampPalette());
  ASSERT_EQ(gif.code, dos::kIoOk);
  const CodeTrace trace = TraceCodes(SubBlocks(gif.bytes).data, 4);
  ASSERT_FALSE(trace.codes.empty());
  // Ending on the end code also shows that the trace kept in step; one wrong width would garble
  // the codes after it.
  EXPECT_EQ(trace.codes.back(), 17);
  int resets = 0;
  int widest = 0;
  for (std::size_t i = 0; i < trace.codes.size(); ++i) {
    widest = std::max(widest, trace.widths[i]);
    if (trace.codes[i] == 16) {
      ++resets;
      if (i + 1 < trace.codes.size()) {
        EXPECT_EQ(trace.widths[i + 1], 5) << i;
      }
    }
  }
  // The clear code at the start of the data is counted as well, so this asks for at least three
  // more.
  EXPECT_GT(resets, 3);  // random pixels fill the tables again and again
  EXPECT_EQ(widest, 12);
  // Codes after a reset are always defined: single pixels first.
  EXPECT_LT(trace.codes[1], 16);
  // The 15th code after a reset is the last at width 5.
  EXPECT_EQ(trace.widths[15], 5);
  EXPECT_EQ(trace.widths[16], 6);
}

// Long strings fill the string store before the hash table: a run of 5000
// pixels of each colour in turn makes strings of 1 to 97 pixels of every
// colour, and the reset comes from the store's fill offset after far fewer
// than 3335 strings.
TEST(GifWriter, FullStringStoreResetsAndStillDecodes) {
  Picture picture(200);
  for (std::size_t i = 0; i < 200u * 640u; ++i) {
    picture[i / 640][i % 640] = static_cast<std::uint8_t>(i / 5000 % 16);
  }
  const Written gif = WriteGif(picture, RampPalette());
  ASSERT_EQ(gif.code, dos::kIoOk);
  const CodeTrace trace = TraceCodes(SubBlocks(gif.bytes).data, 4);
  std::size_t first_reset = 0;
  // The search starts at 1 because code 0 is the leading clear. That leaves 0 free to mean that no
  // reset was found.
  for (std::size_t i = 1; i < trace.codes.size() && first_reset == 0; ++i) {
    if (trace.codes[i] == 16) first_reset = i;
  }
  ASSERT_GT(first_reset, 0u);
  EXPECT_LT(first_reset, 2000u);
  const testing::GifImage image = DecodeWithGiflib(gif.bytes);
  ASSERT_EQ(image.error, 0);
  EXPECT_TRUE(image.pixels == Flatten(picture));
}

TEST(GifWriter, LongUniformRunsUseCodesOfAtMost96Pixels) {
  const Written gif = WriteGif(testing::UniformPicture(20, 7), RampPalette());
  ASSERT_EQ(gif.code, dos::kIoOk);
  const CodeTrace trace = TraceCodes(SubBlocks(gif.bytes).data, 4);
  // Code lengths of a uniform run: 1, 2, 3, ..., 96, then 96 again and
  // again; a table entry per code all the same.
  std::vector<int> length(4096, 0);
  int next = 18;
  int previous = -1;
  int longest = 0;
  for (std::size_t i = 1; i + 1 < trace.codes.size(); ++i) {
    const int code = trace.codes[i];
    ASSERT_NE(code, 16) << "no reset for 12,800 pixels of one colour";
    auto known = [&](int c) { return c < 16 ? 1 : length[static_cast<std::size_t>(c)]; };
    // A code equal to the next free one is not in the table yet; it stands for the previous string
    // plus one pixel. For the codes 7 and 18 the lengths are 1 and 2.
    const int n = code < next ? known(code) : known(previous) + 1;
    if (previous >= 0 && next < 4096)
      length[static_cast<std::size_t>(next++)] = known(previous) + 1;
    longest = std::max(longest, n);
    previous = code;
  }
  // Strings of 1 to 96 pixels use up 4,656 of the 12,800 pixels, so the limit is reached long
  // before the data ends.
  EXPECT_EQ(longest, 96);
  const testing::GifImage image = DecodeWithGiflib(gif.bytes);
  ASSERT_EQ(image.error, 0);
  EXPECT_EQ(image.pixels, std::vector<std::uint8_t>(640u * 20u, 7));
}

class GifWriterInterop : public ::testing::TestWithParam<int> {};

Picture CasePicture(int index) {
  switch (index) {
    case 0:
      return testing::UniformPicture(11, 0);
    case 1:
      return testing::UniformPicture(790, 15);
    case 2:
      return testing::RandomPicture(790, 11);
    case 3:
      return testing::RandomPicture(300, 12, 2);
    case 4:
      return testing::ChartPicture(790, 13);
    default: {
      // Runs of every length up to 200, and a run across line ends.
      Picture picture = testing::UniformPicture(60, 0);
      std::size_t at = 0;
      for (int length = 1; at < 60u * 640u; ++length) {
        // Run lengths go 2, 3, up to 200, then 1, and start over. One round takes 20,100 of the
        // 38,400 pixels, so every length occurs, and neighbouring runs always differ in colour.
        for (int i = 0; i < length % 200 + 1 && at < 60u * 640u; ++i, ++at) {
          picture[at / 640][at % 640] = static_cast<std::uint8_t>(length % 16);
        }
      }
      return picture;
    }
  }
}

// Every file we write decodes with giflib to our pixels and palette.
TEST_P(GifWriterInterop, GiflibDecodesTheSamePixelsAndPalette) {
  const Picture picture = CasePicture(GetParam());
  const RgbPalette palette = RampPalette();
  const Written gif = WriteGif(picture, palette);
  ASSERT_EQ(gif.code, dos::kIoOk);
  const testing::GifImage image = DecodeWithGiflib(gif.bytes);
  ASSERT_EQ(image.error, 0);
  EXPECT_EQ(image.width, 640);
  EXPECT_EQ(image.height, static_cast<int>(picture.size()));
  EXPECT_EQ(image.pixels, Flatten(picture));
  ASSERT_EQ(image.colours.size(), 16u);
  for (std::size_t i = 0; i < 16; ++i) {
    // The file holds eight-bit values, so the six-bit palette has to be scaled the same way before
    // comparing.
    EXPECT_EQ(image.colours[i][0], GifColourValue(palette[i].red));
    EXPECT_EQ(image.colours[i][1], GifColourValue(palette[i].green));
    EXPECT_EQ(image.colours[i][2], GifColourValue(palette[i].blue));
  }
}

// The upper end is not included: indexes 0 to 5 run, and 5 reaches the default branch. A new case
// in CasePicture needs a higher end here as well.
INSTANTIATE_TEST_SUITE_P(Pictures, GifWriterInterop, ::testing::Range(0, 6));

TEST(GifWriter, WriteErrorEndsTheSaveWithItsCode) {
  // The sink fills up in a different part each time: 5 in the signature, 40 in the colour table,
  // 70 in the image descriptor and 2000 in the data.
  for (const std::size_t capacity :
       {std::size_t{5}, std::size_t{40}, std::size_t{70}, std::size_t{2000}}) {
    const Written gif = WriteGif(testing::RandomPicture(50, 5), RampPalette(), 0, capacity);
    EXPECT_EQ(gif.code, dos::kIoDiskFull) << capacity;
  }
  // Room for everything but the maker record.
  const Written whole = WriteGif(testing::RandomPicture(50, 5), RampPalette());
  // The same seed gives a file of the same length, so one byte less makes just the last byte of
  // the closing fail.
  const Written short_tail =
      WriteGif(testing::RandomPicture(50, 5), RampPalette(), 0, whole.bytes.size() - 1);
  EXPECT_EQ(short_tail.code, dos::kIoDiskFull);
}

TEST(GifEncoderTables, ShortageOfMemoryIsAResult) {
  // The null resource throws on every allocation, and Obtain has to turn that into false. The
  // setting holds for the whole process, so it is put back before the checks; otherwise later
  // users of the default resource would fail too.
  std::pmr::memory_resource* previous =
      std::pmr::set_default_resource(std::pmr::null_memory_resource());
  GifEncoderTables tables;
  const bool obtained = tables.Obtain();
  std::pmr::set_default_resource(previous);
  EXPECT_FALSE(obtained);
  EXPECT_FALSE(tables.obtained());
}

}  // namespace
}  // namespace orvex
