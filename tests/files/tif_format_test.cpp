/*
 * Checks the TIF writer and reader against each other, against libtiff and against directories
 * built entry by entry. Pictures become file bytes in memory through WriteTif, and ReadTif takes
 * bytes back through the header step and then the line step, which depends on the TiffInfo the
 * header step filled. Tests with their own directory first add the entries, then ask for the data
 * offset, then set the strip offsets, because the offset depends on how many entries and values
 * there are. Pictures hold one pixel per byte and the files two, so a 640-pixel row is 320 bytes.
 */
#include "files/tif_format.h"

#include <gtest/gtest.h>

#include "files/memory_stream.h"
#include "picture_fixtures.h"
#include "platform/dos/dos_file.h"
#include "tiff_library.h"

namespace orvex {
namespace {

using testing::Picture;
using testing::PictureCollector;
using testing::PictureFeeder;
using testing::TempDir;
using testing::TiffBuilder;

// The header is told the line count before any line is written, so the feeder must supply exactly
// picture.size() lines. A failed write is reported by EXPECT_EQ and the bytes gathered so far are
// still returned.
std::vector<std::uint8_t> WriteTif(const Picture& picture) {
  MemoryByteSink sink;
  PictureFeeder feeder(picture);
  const auto lines = static_cast<std::uint16_t>(picture.size());
  EXPECT_EQ(WriteTifHeader(sink, kPictureWidth, lines), dos::kIoOk);
  EXPECT_EQ(WriteTifLines(sink, feeder, lines), dos::kIoOk);
  return sink.bytes();
}

// The result codes of both steps are kept apart, so a test can tell a refused header from a
// failure in the strip data.
struct Loaded {
  std::uint16_t header_code = 0;
  // Stays 0 when the header was refused, so 0 here means success only together with a header_code
  // of 0.
  std::uint16_t lines_code = 0;
  TiffInfo info;
  Picture lines;
};

// `limit` is how many lines the collector is given as its bound; the default leaves it practically
// unbounded.
Loaded ReadTif(const std::vector<std::uint8_t>& bytes, std::size_t limit = SIZE_MAX) {
  Loaded loaded;
  MemoryByteSource source(bytes);
  loaded.header_code = ReadTifHeader(source, loaded.info);
  if (loaded.header_code != dos::kIoOk) return loaded;
  PictureCollector collector(limit);
  loaded.lines_code = ReadTifLines(source, loaded.info, collector);
  // The lines are copied even after a read error, which lets a test check what was drawn before
  // the failure.
  loaded.lines = collector.lines;
  return loaded;
}

// Reads a little-endian number of `size` bytes, at most 4, starting from its highest byte. The
// bytes 40 01 (hex) give 1, then 1 * 256 + 64 = 320.
std::uint32_t At(const std::vector<std::uint8_t>& b, std::size_t i, int size) {
  std::uint32_t v = 0;
  for (int k = size - 1; k >= 0; --k)
    v = (v << 8) | b[i + static_cast<std::size_t>(k)];
  return v;
}

// Gives one byte per pixel, row after row, the same layout as LibtiffImage::pixels, so the two can
// be compared directly.
std::vector<std::uint8_t> Flatten(const Picture& picture) {
  std::vector<std::uint8_t> pixels;
  for (const auto& line : picture)
    pixels.insert(pixels.end(), line.begin(), line.end());
  return pixels;
}

TEST(TifFormat, HeaderHasTheDocumentedTenEntries) {
  const Picture picture = testing::ChartPicture(300, 1);
  const std::vector<std::uint8_t> b = WriteTif(picture);
  // 208 bytes of header, then 300 rows of 320 bytes: 96208 in all.
  ASSERT_EQ(b.size(), 208u + 320u * 300u);
  EXPECT_EQ(b[0], 'I');
  EXPECT_EQ(b[1], 'I');
  EXPECT_EQ(At(b, 2, 2), 42u);
  EXPECT_EQ(At(b, 4, 4), 8u);
  EXPECT_EQ(At(b, 8, 2), 10u);
  struct Expected {
    std::uint32_t tag, type, value;
  };
  // The strip starts at 208, right after the header, and its byte count is 640 * 300 / 2 = 96000,
  // which needs a LONG (type 4).
  const Expected entries[] = {{255, 3, 1},   {256, 3, 640}, {257, 3, 300},
                              {258, 3, 4},   {259, 3, 1},   {262, 3, 1},
                              {273, 4, 208}, {278, 4, 300}, {279, 4, 640u * 300u / 2u},
                              {284, 3, 1}};
  for (std::size_t i = 0; i < 10; ++i) {
    // The directory starts at 8 with a 2-byte count, so entries begin at 10 and take 12 bytes
    // each: tag at +0, type at +2, count at +4, value at +8.
    const std::size_t at = 10 + 12 * i;
    EXPECT_EQ(At(b, at, 2), entries[i].tag) << i;
    EXPECT_EQ(At(b, at + 2, 2), entries[i].type) << i;
    EXPECT_EQ(At(b, at + 4, 4), 1u) << i;
    EXPECT_EQ(At(b, at + 8, 4), entries[i].value) << i;
  }
  // Ten entries end at 10 + 120 = 130. The first four zero bytes are the offset of a next
  // directory, meaning there is none; the others fill up to the strip.
  for (std::size_t i = 130; i < 208; ++i)
    ASSERT_EQ(b[i], 0) << i;
  // The left pixel in the high four bits.
  EXPECT_EQ(b[208], picture[0][0] * 16 + picture[0][1]);
}

// With one strip, offset and byte count fit their entries, so the locations point into the
// directory. Tag 273 is entry 6: 10 + 72 + 8 = 90. Tag 279 is entry 8: 10 + 96 + 8 = 114.
TEST(TifFormat, SingleStripLocationsAreTheValueFieldsThemselves) {
  const Loaded loaded = ReadTif(WriteTif(testing::RandomPicture(5, 2)));
  ASSERT_EQ(loaded.header_code, dos::kIoOk);
  EXPECT_EQ(loaded.info.StripOffsetsLocation, 90u);
  EXPECT_EQ(loaded.info.StripByteCountsLocation, 114u);
  EXPECT_EQ(loaded.info.StripCount, 1);
  EXPECT_EQ(loaded.info.RowsPerStrip, 5u);
}

// An odd number of lines that is no multiple of the 1024-byte read size makes rows straddle the
// reader's parts.
TEST(TifFormat, RoundTripPixelForPixel) {
  const Picture picture = testing::RandomPicture(123, 3);
  const Loaded loaded = ReadTif(WriteTif(picture));
  EXPECT_EQ(loaded.lines_code, dos::kIoOk);
  EXPECT_EQ(loaded.info.Height, 123);
  EXPECT_EQ(testing::FirstDifference(loaded.lines, picture), "");
}

TEST(TifFormat, LibtiffReadsOurFiles) {
  TempDir dir;
  const Picture picture = testing::ChartPicture(790, 4);
  testing::WriteBytes(dir.File("OURS.TIF"), WriteTif(picture));
  // The image's ok flag already covers the 4-bit depth and the reading of each row, so the checks
  // below need only size, photometric and pixels.
  const testing::LibtiffImage image = testing::ReadWithLibtiff(dir.File("OURS.TIF"));
  ASSERT_TRUE(image.ok);
  EXPECT_EQ(image.width, 640u);
  EXPECT_EQ(image.height, 790u);
  EXPECT_EQ(image.photometric, PHOTOMETRIC_MINISBLACK);
  EXPECT_TRUE(image.pixels == Flatten(picture));
}

TEST(TifFormat, GreyRampPalette) {
  // One grey level for each of the 16 pixel values, between 0 and 63. The loop runs over the
  // palette's size, so this table must be at least as long.
  const std::uint8_t greys[] = {0, 7, 11, 15, 18, 24, 28, 31, 34, 37, 40, 45, 49, 54, 58, 63};
  for (std::size_t i = 0; i < GreyRampPalette.size(); ++i) {
    EXPECT_EQ(GreyRampPalette[i], (RgbEntry{greys[i], greys[i], greys[i]})) << i;
  }
}

// Filled by position, as is the nested LibtiffOptions, so the order of the fields matters to the
// list of cases below.
struct LibtiffCase {
  const char* name;
  testing::LibtiffOptions options;
  std::uint16_t expected;
  std::uint16_t strips;  // when accepted
};

class LibtiffFiles : public ::testing::TestWithParam<LibtiffCase> {};

TEST_P(LibtiffFiles, LoadOrAreRefused) {
  const LibtiffCase c = GetParam();
  TempDir dir;
  const std::size_t lines = static_cast<std::size_t>(c.options.height);
  const Picture picture = testing::RandomPicture(lines, 5);
  std::vector<std::uint8_t> pixels;
  for (std::size_t y = 0; y < lines; ++y) {
    for (int x = 0; x < c.options.width; ++x) {
      // Columns past 640 repeat the row from its start, which keeps the index in range for a wider
      // case.
      pixels.push_back(picture[y][static_cast<std::size_t>(x) % kPictureWidth]);
    }
  }
  ASSERT_TRUE(testing::WriteWithLibtiff(dir.File("THEIRS.TIF"), c.options, pixels));
  const Loaded loaded = ReadTif(testing::ReadBytes(dir.File("THEIRS.TIF")));
  ASSERT_EQ(loaded.header_code, c.expected);
  // A refused file has no strips or lines to compare.
  if (c.expected != dos::kIoOk) return;
  EXPECT_EQ(loaded.info.StripCount, c.strips);
  EXPECT_EQ(loaded.lines_code, dos::kIoOk);
  EXPECT_EQ(testing::FirstDifference(loaded.lines, picture), "");
}

INSTANTIATE_TEST_SUITE_P(
    Libtiff, LibtiffFiles,
    ::testing::Values(
        // 100 rows in strips of 8: 13 strips, the last of 4 rows.
        LibtiffCase{"strips_of_8", {640, 100, 4, 8, false, COMPRESSION_NONE}, 0, 13},
        LibtiffCase{"one_strip", {640, 200, 4, 200, false, COMPRESSION_NONE}, 0, 1},
        // libtiff's own choice: strips of about 8 KB, 25 rows.
        LibtiffCase{"default_strips", {640, 790, 4, 0, false, COMPRESSION_NONE}, 0, 32},
        LibtiffCase{"big_endian", {640, 10, 4, 0, true, COMPRESSION_NONE}, kTifUnsupported, 0},
        LibtiffCase{"packbits", {640, 10, 4, 0, false, COMPRESSION_PACKBITS}, kTifUnsupported, 0},
        LibtiffCase{"eight_bit", {640, 10, 8, 0, false, COMPRESSION_NONE}, kTifUnsupported, 0}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The directory of a 4-bit picture of `height` rows of 640 pixels, whose
// data follow the directory; `rows_per_strip` 0 leaves the tag out.
TiffBuilder FourBitDirectory(std::uint16_t height, std::uint32_t rows_per_strip,
                             std::uint32_t strips) {
  // Tags 278, 273 and 279 come after 284, so the tests built on this also show that the reader
  // does not need ascending tags.
  TiffBuilder tiff;
  tiff.Short(256, 640);
  tiff.Short(257, height);
  tiff.Short(258, 4);
  tiff.Short(262, 1);
  tiff.Short(284, 1);
  if (rows_per_strip != 0) tiff.Long(278, rows_per_strip);
  // Zeros hold the place of the real offsets and counts. Their number already fixes the layout, so
  // DataOffset is right before SetValues fills them in.
  tiff.Entry(273, 4, std::vector<std::uint32_t>(strips, 0));
  tiff.Entry(279, 4, std::vector<std::uint32_t>(strips, 0));
  return tiff;
}

// Puts the left pixel in the high four bits, as the writer does. Values must be 0 to 15: the pair
// 3, 10 becomes 3 * 16 + 10 = 58.
std::vector<std::uint8_t> Packed(const Picture& picture) {
  std::vector<std::uint8_t> bytes;
  for (const auto& line : picture) {
    for (std::size_t x = 0; x < kPictureWidth; x += 2) {
      bytes.push_back(static_cast<std::uint8_t>(line[x] * 16 + line[x + 1]));
    }
  }
  return bytes;
}

// A missing tag 278 must count as all 200 rows in one strip, here 200 * 320 = 64000 bytes.
TEST(TifReader, WithoutRowsPerStripTheImageIsOneStrip) {
  const Picture picture = testing::RandomPicture(200, 6);
  TiffBuilder tiff = FourBitDirectory(200, 0, 1);
  tiff.SetValues(273, {tiff.DataOffset()});
  tiff.SetValues(279, {200u * 320u});
  const Loaded loaded = ReadTif(tiff.Build(Packed(picture)));
  ASSERT_EQ(loaded.header_code, dos::kIoOk);
  EXPECT_EQ(loaded.info.StripCount, 1);
  EXPECT_EQ(loaded.lines_code, dos::kIoOk);
  EXPECT_EQ(testing::FirstDifference(loaded.lines, picture), "");
}

TEST(TifReader, ShortStripArraysAreReadAsShorts) {
  const Picture picture = testing::RandomPicture(30, 7);
  TiffBuilder tiff;
  tiff.Short(256, 640);
  tiff.Short(257, 30);
  tiff.Short(258, 4);
  tiff.Short(262, 1);
  tiff.Short(284, 1);
  tiff.Short(278, 10);
  // Three SHORTs take 6 bytes, too many for the 4-byte value field, so the reader has to follow an
  // offset and step by 2 bytes, not 4.
  tiff.Entry(273, 3, {0, 0, 0});
  tiff.Entry(279, 3, {3200, 3200, 3200});
  const std::uint32_t data = tiff.DataOffset();
  // Eight entries and two arrays of 6 bytes put the data at 110 + 12 = 122. The last strip is then
  // at 6522, which still fits a SHORT.
  tiff.SetValues(273, {data, data + 3200, data + 6400});
  const Loaded loaded = ReadTif(tiff.Build(Packed(picture)));
  ASSERT_EQ(loaded.header_code, dos::kIoOk);
  EXPECT_EQ(loaded.info.StripCount, 3);
  EXPECT_EQ(loaded.lines_code, dos::kIoOk);
  EXPECT_EQ(testing::FirstDifference(loaded.lines, picture), "");
}

TEST(TifReader, StripsInAnyFileOrderAreTakenInStripOrder) {
  const Picture picture = testing::RandomPicture(20, 8);
  const std::vector<std::uint8_t> packed = Packed(picture);
  TiffBuilder tiff = FourBitDirectory(20, 10, 2);
  const std::uint32_t data = tiff.DataOffset();
  // The second strip is stored first.
  tiff.SetValues(273, {data + 3200, data});
  tiff.SetValues(279, {3200, 3200});
  // Strips of 10 rows are 3200 bytes, so this swaps the two halves to match the offsets set above.
  std::vector<std::uint8_t> swapped(packed.begin() + 3200, packed.end());
  swapped.insert(swapped.end(), packed.begin(), packed.begin() + 3200);
  const Loaded loaded = ReadTif(tiff.Build(swapped));
  EXPECT_EQ(testing::FirstDifference(loaded.lines, picture), "");
}

TEST(TifReader, PartialLastRowIsDrawnAsFarAsItGoes) {
  // Strips of 2.5 rows: the reader never reads past a strip's count, and a
  // row cut short keeps the rest of the row before.
  const Picture picture = testing::RandomPicture(5, 9);
  const std::vector<std::uint8_t> packed = Packed(picture);
  TiffBuilder tiff = FourBitDirectory(5, 3, 2);
  const std::uint32_t data = tiff.DataOffset();
  // The offsets are three whole rows apart (3 * 320 = 960) although the first strip claims only
  // 800 bytes. The 160 bytes between must be skipped, and the second strip starts at row 3.
  tiff.SetValues(273, {data, data + 960});
  tiff.SetValues(279, {800, 100});
  const Loaded loaded = ReadTif(tiff.Build(packed));
  ASSERT_EQ(loaded.lines_code, dos::kIoOk);
  // Three rows from the first strip and one from the second; row 4 has no bytes within a count, so
  // it is not drawn.
  ASSERT_EQ(loaded.lines.size(), 4u);
  EXPECT_EQ(loaded.lines[0], picture[0]);
  EXPECT_EQ(loaded.lines[1], picture[1]);
  for (std::size_t x = 0; x < kPictureWidth; ++x) {
    // Row 2 of the first strip: 160 bytes = 320 pixels of row 2.
    EXPECT_EQ(loaded.lines[2][x], x < 320 ? picture[2][x] : picture[1][x]) << x;
    // The second strip: 100 bytes = 200 pixels of row 3.
    EXPECT_EQ(loaded.lines[3][x], x < 200 ? picture[3][x] : loaded.lines[2][x]) << x;
  }
}

// A full sink ends the loading early with success, not with an error code.
TEST(TifReader, StopsWhenTheSinkIsFull) {
  const Loaded loaded = ReadTif(WriteTif(testing::RandomPicture(50, 10)), 9);
  EXPECT_EQ(loaded.lines_code, dos::kIoOk);
  EXPECT_EQ(loaded.lines.size(), 9u);
}

TEST(TifReader, WideImagesGiveTheirFirst640Pixels) {
  for (const std::uint16_t width :
       {std::uint16_t{642}, std::uint16_t{1024}, std::uint16_t{1030}, std::uint16_t{5000}}) {
    const std::size_t row_bytes = width / 2;
    std::vector<std::uint8_t> data(row_bytes * 3);
    for (std::size_t i = 0; i < data.size(); ++i)
      data[i] = static_cast<std::uint8_t>(i * 7 + i / row_bytes);
    TiffBuilder tiff;
    tiff.Short(256, width);
    tiff.Short(257, 3);
    tiff.Short(258, 4);
    tiff.Short(262, 1);
    tiff.Short(284, 1);
    tiff.Long(273, 0);
    tiff.Long(279, static_cast<std::uint32_t>(data.size()));
    tiff.SetValues(273, {tiff.DataOffset()});
    const Loaded loaded = ReadTif(tiff.Build(data));
    ASSERT_EQ(loaded.lines_code, dos::kIoOk) << width;
    ASSERT_EQ(loaded.lines.size(), 3u) << width;
    for (std::size_t y = 0; y < 3; ++y) {
      for (std::size_t x = 0; x < kPictureWidth; ++x) {
        // Each row starts a full row_bytes after the last, so the bytes beyond pixel 640 must be
        // skipped, not taken for the next row.
        const std::uint8_t byte = data[y * row_bytes + x / 2];
        ASSERT_EQ(loaded.lines[y][x], x % 2 == 0 ? byte >> 4 : byte & 0x0F) << width;
      }
    }
  }
}

TEST(TifReader, StripPastTheFileEndIsAReadError) {
  // The strip is read 1024 bytes at a time: the rows of the two whole parts
  // are drawn, the third part fails.
  const Picture picture = testing::RandomPicture(10, 11);
  std::vector<std::uint8_t> bytes = WriteTif(picture);
  // Two whole parts, 2048 bytes, hold 6 rows and 128 bytes of a seventh. That piece is not drawn,
  // because the third part has only 17 bytes.
  bytes.resize(208 + 2048 + 17);
  const Loaded loaded = ReadTif(bytes);
  EXPECT_EQ(loaded.lines_code, dos::kIoReadPastEnd);
  ASSERT_EQ(loaded.lines.size(), 6u);
  EXPECT_EQ(loaded.lines[5], picture[5]);
}

// Since 0 stands for leaving the tag out, a case cannot give a tag the value 0.
struct RefusalCase {
  const char* name;
  std::uint16_t tag;    // the tag to change or leave out
  std::uint32_t value;  // its new value; 0 leaves it out
  std::uint16_t expected;
};

class TifRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(TifRefusals, OnlyOneKindOfTiffIsTaken) {
  const RefusalCase c = GetParam();
  // The smallest picture the reader accepts here: 2 rows in one strip of 640 bytes, with no tag
  // 278. Each case differs from it in a single tag.
  const std::vector<std::pair<std::uint16_t, std::uint32_t>> base = {
      {256, 640}, {257, 2}, {258, 4}, {262, 1}, {284, 1}, {273, 0}, {279, 640}};
  TiffBuilder tiff;
  bool replaced = false;
  for (const auto& [tag, value] : base) {
    if (tag == c.tag) {
      replaced = true;
      if (c.value != 0) tiff.Short(tag, c.value);
    } else {
      tiff.Short(tag, value);
    }
  }
  // A tag outside the base list is added at the end, as with 274 or 277.
  if (!replaced) tiff.Short(c.tag, c.value);
  // Must follow the loop: leaving a tag out or adding one moves the data by 12 bytes.
  tiff.SetValues(273, {tiff.DataOffset()});
  const Loaded loaded = ReadTif(tiff.Build(std::vector<std::uint8_t>(640, 0x5A)));
  EXPECT_EQ(loaded.header_code, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Refusals, TifRefusals,
                         ::testing::Values(RefusalCase{"accepted", 274, 1, 0},
                                           RefusalCase{"no_planar_configuration", 284, 0,
                                                       kTifUnsupported},
                                           RefusalCase{"no_photometric", 262, 0, kTifUnsupported},
                                           RefusalCase{"no_bits_means_1", 258, 0, kTifUnsupported},
                                           RefusalCase{"white_is_zero", 262, 2, kTifUnsupported},
                                           RefusalCase{"planar", 284, 2, kTifUnsupported},
                                           RefusalCase{"two_samples", 277, 2, kTifUnsupported},
                                           RefusalCase{"lzw", 259, 5, kTifUnsupported},
                                           RefusalCase{"fill_order_2", 266, 2, kTifUnsupported},
                                           RefusalCase{"min_sample_1", 280, 1, kTifUnsupported},
                                           RefusalCase{"max_sample_14", 281, 14, kTifUnsupported},
                                           RefusalCase{"max_sample_15", 281, 15, 0},
                                           RefusalCase{"bottom_up", 274, 4, kTifUnsupported},
                                           RefusalCase{"no_width", 256, 0, kTifNotTiff},
                                           RefusalCase{"no_height", 257, 0, kTifNotTiff}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// MM is recognised as TIFF but not supported, while mixed or other letters are not TIFF at all. A
// file ending inside the header gives the read error instead.
TEST(TifReader, ByteOrderMarks) {
  std::vector<std::uint8_t> bytes = WriteTif(testing::RandomPicture(1, 12));
  bytes[0] = bytes[1] = 'M';
  EXPECT_EQ(ReadTif(bytes).header_code, kTifUnsupported);
  bytes[0] = 'I';
  EXPECT_EQ(ReadTif(bytes).header_code, kTifNotTiff);
  bytes[0] = bytes[1] = 'G';
  EXPECT_EQ(ReadTif(bytes).header_code, kTifNotTiff);
  EXPECT_EQ(ReadTif({'I', 'I', 42}).header_code, dos::kIoReadPastEnd);
}

TEST(TifReader, AnyVersionNumberIsTaken) {
  std::vector<std::uint8_t> bytes = WriteTif(testing::RandomPicture(2, 13));
  bytes[2] = 43;
  EXPECT_EQ(ReadTif(bytes).header_code, dos::kIoOk);
}

// Rounding up as (height + rows - 1) / rows would wrap in 32 bits: 3 + 0xFFFFFFFE gives 1, and so
// 0 strips. The reader must still find one.
TEST(TifReader, HugeRowsPerStripIsOneStrip) {
  TiffBuilder tiff = FourBitDirectory(3, 0xFFFFFFFFu, 1);
  tiff.SetValues(273, {tiff.DataOffset()});
  tiff.SetValues(279, {960});
  const Loaded loaded = ReadTif(tiff.Build(std::vector<std::uint8_t>(960, 0x12)));
  ASSERT_EQ(loaded.header_code, dos::kIoOk);
  EXPECT_EQ(loaded.info.StripCount, 1);
  EXPECT_EQ(loaded.lines.size(), 3u);
}

}  // namespace
}  // namespace orvex
