/*
 * Feeds hand-made printer streams to RenderPrinterStream() and checks the Paper that comes back:
 * its ink, its length, and its counts of unknown bytes and dropped dots. A fixture then closes the
 * loop. It fills the station's page with a test chart, lets HardCopy() print into a memory sink,
 * renders the captured bytes and compares the paper with the page. The last part writes a Paper as
 * a PNG and reads it back, with libpng for the pixels and from the raw file for the dot pitch.
 */
#include "print/escp_paper.h"

#include <png.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dos/device_channel.h"
#include "platform/dos/printer_sink.h"
#include "platform/receiver/transmitter/test_chart.h"
#include "print/hard_copy.h"
#include "print/paper_png.h"
#include "print_stream.h"
#include "screen/display_driver.h"
#include "screen/screen_state.h"
#include "support/headless_station.h"

namespace orvex {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::ExpectedDot;
using test::HeadlessStation;

// The first page row that is printed: paper row r shows page row 10 + r.
constexpr int kTop = 10;

// Builds ESC * in mode 4: five command bytes, then one data byte for each column. The column count
// goes low byte first, so 700 columns are sent as 188, 2 (188 + 2 * 256).
Bytes GraphicsLine(const Bytes& columns) {
  Bytes line(5 + columns.size());
  line[0] = 27;
  line[1] = '*';
  line[2] = 4;
  line[3] = static_cast<std::uint8_t>(columns.size() & 0xFF);
  line[4] = static_cast<std::uint8_t>(columns.size() >> 8);
  std::copy(columns.begin(), columns.end(), line.begin() + 5);
  return line;
}

// Empty parts add nothing, so a case without a spacing command can pass {} and run at the
// printer's starting spacing.
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(EscpPaper, AGraphicsLinePutsItsColumnsTopDotFirst) {
  const Paper paper = RenderPrinterStream(
      Join({{27, 'U', 1, 27, '3', 24}, GraphicsLine({0x80, 0x01, 0xFF}), {13, 10}}),
      PrinterKind::k9Pin);
  ASSERT_EQ(paper.columns, 640);
  EXPECT_EQ(paper.rows, 8) << "the paper moved by 24/216 inch: 8 dot rows";
  EXPECT_TRUE(paper.Ink(0, 0));
  EXPECT_FALSE(paper.Ink(0, 1));
  // The lowest bit is the bottom dot, so 0x01 inks row 7 and leaves row 6 white.
  EXPECT_TRUE(paper.Ink(1, 7));
  EXPECT_FALSE(paper.Ink(1, 6));
  for (int r = 0; r < 8; ++r)
    EXPECT_TRUE(paper.Ink(2, r));
  EXPECT_FALSE(paper.Ink(3, 0));
  EXPECT_EQ(paper.graphics_lines, 1u);
  EXPECT_EQ(paper.unknown_bytes, 0u);
  EXPECT_FALSE(paper.ends_inside_command);
}

// The 9-pin spacing counts 1/216 inch and its dot rows are 1/72 inch; the 24-pin counts 1/180 and
// its rows are 1/60. Either way three units make one row, so 24 moves 8 rows, 12 moves 4, and the
// starting 36 and 30 move 12 and 10.
TEST(EscpPaper, LineSpacingMovesThePaperInThirdsOfADotRow) {
  const struct {
    PrinterKind kind;
    Bytes spacing;
    int second_line_row;
  } cases[] = {
      {PrinterKind::k9Pin, {27, '3', 24}, 8},
      {PrinterKind::k24Pin, {27, '3', 24}, 8},  // 24/180 inch, 8 rows of 1/60
      {PrinterKind::k9Pin, {27, '3', 12}, 4},
      {PrinterKind::k9Pin, {}, 12},   // 1/6 inch at the start: 36/216
      {PrinterKind::k24Pin, {}, 10},  // 30/180
  };
  for (const auto& c : cases) {
    const Paper paper = RenderPrinterStream(
        Join({c.spacing, GraphicsLine({0x80}), {13, 10}, GraphicsLine({0x80})}), c.kind);
    EXPECT_TRUE(paper.Ink(0, c.second_line_row)) << c.second_line_row;
    // The second line inks its top dot only and no line feed follows, so the paper ends on that
    // very row.
    EXPECT_EQ(paper.rows, c.second_line_row + 1);
  }
}

TEST(EscpPaper, CarriageReturnAndLineFeedBringThePrintHeadBack) {
  // CR alone overprints the same line; LF alone also returns the carriage.
  const Paper paper = RenderPrinterStream(Join({{27, '3', 24},
                                                GraphicsLine({0x80, 0}),
                                                {13},
                                                GraphicsLine({0, 0x80}),
                                                {10},
                                                GraphicsLine({0x40})}),
                                          PrinterKind::k9Pin);
  EXPECT_TRUE(paper.Ink(0, 0));
  EXPECT_TRUE(paper.Ink(1, 0));
  // 0x40 is the second dot from the top: after a feed of 8 rows it lands on row 9. Finding it in
  // column 0 shows that LF returned the carriage.
  EXPECT_TRUE(paper.Ink(0, 9));
}

// A graphics command in another mode is skipped together with its data, so the line behind it is
// still read from its first byte: mode 0 with two columns is 5 + 2 = 7 unknown bytes, mode 39 with
// one column of three bytes is 5 + 3 = 8. A command cut off before its column count is complete
// counts as unknown; one cut off within its data does not.
TEST(EscpPaper, UnknownBytesAreSkippedAndCounted) {
  const struct {
    Bytes stream;
    std::size_t unknown;
    bool inside;
    int dots;
  } cases[] = {
      {Join({{'A', 'B', 12}, GraphicsLine({0xFF})}), 3, false, 8},  // text, form feed
      {Join({{27, '@'}, GraphicsLine({0xFF})}), 2, false, 8},       // ESC @ is not ours: both
      {Join({{27, '*', 0, 2, 0, 0xFF, 0xFF}, GraphicsLine({0x80})}), 7, false, 1},  // mode 0
      {Join({{27, '*', 39, 1, 0, 1, 2, 3}, GraphicsLine({0x80})}), 8, false, 1},    // 24-dot
      {{27}, 1, true, 0},
      {{27, '3'}, 2, true, 0},
      {{27, '*', 4, 10}, 4, true, 0},
      {{27, '*', 4, 10, 0, 0xFF, 0xFF}, 0, true, 16},  // the columns that came are printed
  };
  for (const auto& c : cases) {
    const Paper paper = RenderPrinterStream(c.stream, PrinterKind::k9Pin);
    EXPECT_EQ(paper.unknown_bytes, c.unknown) << c.stream.size();
    EXPECT_EQ(paper.ends_inside_command, c.inside) << c.stream.size();
    EXPECT_EQ(std::count(paper.dots.begin(), paper.dots.end(), 1), c.dots) << c.stream.size();
  }
}

TEST(EscpPaper, NothingBeyondThePaperIsDrawn) {
  // 700 columns on an 8-inch line, then a mile of line feeds.
  Bytes stream = GraphicsLine(Bytes(700, 0x81));
  // No spacing has been set yet, so each feed moves 36/216 inch, 12 rows. That makes 1,200,000
  // rows, and the paper must stop at kMaxPaperRows instead of growing with the stream.
  stream.insert(stream.end(), 100000, 10);
  stream.insert(stream.end(), {27, '3', 255});
  const Bytes tail = GraphicsLine({0xFF});
  stream.insert(stream.end(), tail.begin(), tail.end());
  const Paper paper = RenderPrinterStream(stream, PrinterKind::k9Pin);
  EXPECT_EQ(paper.rows, kMaxPaperRows);
  EXPECT_EQ(paper.dots.size(), static_cast<std::size_t>(kMaxPaperRows) * 640);
  // The 60 columns right of column 639 lose two dots each, as 0x81 has two bits set, and the last
  // column loses all 8 below the end of the paper: 128 in all.
  EXPECT_EQ(paper.dots_dropped, 60u * 2 + 8);
  EXPECT_TRUE(paper.Ink(639, 7));
}

// The station's own stream read back: the page the hard copy left,
// thresholded or dithered as the Part says, dot for dot.
class PaperOfTheHardCopy : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(OpenScreenImage(), 0);
    auto sink = std::make_unique<dos::MemoryPrinterSink>();
    // The raw pointer must be taken before the move, which leaves `sink` null. The port owns the
    // sink from then on; printer_ only borrows it.
    printer_ = sink.get();
    dos::ConnectPrinterPort(std::move(sink));
    OpenPrinterChannel();
    const receiver::FaxPicture chart = receiver::TestChart();
    lines_ = static_cast<std::uint16_t>(chart.height());
    // Page rows outside the chart get colour 0, which prints as full ink when the hard copy
    // inverts.
    station_.FillPage([&](int x, int y) {
      return y >= kTop && y - kTop < lines_
                 ? chart.rows[static_cast<std::size_t>(y - kTop)][static_cast<std::size_t>(x)]
                 : 0;
    });
  }
  void TearDown() override { CloseScreenImage(); }

  // Dots of the paper that differ from the page as the hard copy left it.
  int Differences(const Paper& paper, bool dither, bool invert) const {
    // The page is read after printing because HardCopy() shrinks it in place when the aspect is
    // below 1. The chart itself would no longer match.
    int wrong = 0;
    for (int r = 0; r < paper.rows; ++r) {
      const int y = kTop + r;
      for (int c = 0; c < paper.columns; ++c) {
        bool expected = false;
        // The page ends at row 799. Paper rows past it must be white even when inverted, so they
        // are not looked up as colour 0.
        if (y < 800) {
          const int v = invert ? 15 - station_.PagePixel(c, y) : station_.PagePixel(c, y);
          // The row is passed as its place within the 24-row band, because the bands are dithered
          // one by one.
          expected = ExpectedDot(v, r % 24, c, dither);
        }
        wrong += paper.Ink(c, r) != expected;
      }
    }
    return wrong;
  }

  HeadlessStation station_;
  dos::MemoryPrinterSink* printer_ = nullptr;
  std::uint16_t lines_ = 0;
};

TEST_F(PaperOfTheHardCopy, MatchesThePageDotForDot) {
  const struct {
    const char* name;
    bool dither;
    bool invert;
    double aspect;
    PrinterKind kind;
    // 30 bands hold up to 720 rows. Three quarters of that is 540 rows or 22.5 bands, and the half
    // band still takes a whole one: 23.
    int bands;
  } cases[] = {
      // The viewer's two ways for a grey picture printed "Normal" (ink for
      // the dark colours) and for the b/w palette.
      {"hard_copy_chart_dithered_9pin", true, true, 1.0, PrinterKind::k9Pin, 30},
      {"hard_copy_chart_threshold_9pin", false, true, 1.0, PrinterKind::k9Pin, 30},
      {"hard_copy_chart_dithered_24pin", true, true, 0.75, PrinterKind::k24Pin, 23},
  };
  // The page is filled once, in SetUp(). The 0.75 case changes it, so a case added behind that one
  // would print the shrunk page unless it fills the page again.
  for (const auto& c : cases) {
    printer_->Clear();
    PrintAspect = c.aspect;
    // HardCopy() returns true when a write to the printer failed, so false is the good result.
    ASSERT_FALSE(HardCopy(kTop, lines_, c.dither, c.invert));
    const Paper paper = RenderPrinterStream(printer_->bytes(), c.kind);
    EXPECT_EQ(paper.rows, c.bands * 24) << c.name;
    EXPECT_EQ(paper.graphics_lines, static_cast<std::size_t>(c.bands) * 3) << c.name;
    EXPECT_EQ(paper.unknown_bytes, 0u) << c.name;
    EXPECT_EQ(Differences(paper, c.dither, c.invert), 0) << c.name;
    Status error;
    const std::string path = test::TestOutputDir() + "/" + c.name + ".png";
    std::filesystem::create_directories(test::TestOutputDir());
    // Status tests true on success. Assigning it inside the check keeps the error text at hand for
    // the failure message.
    EXPECT_TRUE((error = WritePaperPng(paper, c.kind, path))) << error.text;
  }
}

// The PNG's own chunks: size, grey pixels and the physical dot pitch.
struct PngFacts {
  // The zeros stay when the file cannot be read or has no pHYs chunk, so the caller's checks fail
  // on them.
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  std::vector<png_byte> pixels;
  png_uint_32 x_per_metre = 0;
  png_uint_32 y_per_metre = 0;
};

PngFacts ReadPng(const std::string& path) {
  PngFacts facts;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return facts;
  // The format has to be set before PNG_IMAGE_SIZE is used, which computes the buffer size from
  // it: here one byte for each pixel.
  image.format = PNG_FORMAT_GRAY;
  facts.width = image.width;
  facts.height = image.height;
  facts.pixels.resize(PNG_IMAGE_SIZE(image));
  png_image_finish_read(&image, nullptr, facts.pixels.data(), 0, nullptr);
  // libpng's png_image interface does not report the dot pitch, so the file is read a second time
  // as plain bytes.
  std::ifstream file(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), {});
  const std::size_t at = bytes.find("pHYs");
  if (at != std::string::npos) {
    // Reads a big-endian 32-bit number: 0, 0, 11, 19 gives 11 * 256 + 19 = 2835. Without the
    // unsigned char casts, bytes from 0x80 up would be sign-extended where char is signed.
    const auto word = [&](std::size_t i) {
      return static_cast<png_uint_32>(static_cast<unsigned char>(bytes[i]) << 24 |
                                      static_cast<unsigned char>(bytes[i + 1]) << 16 |
                                      static_cast<unsigned char>(bytes[i + 2]) << 8 |
                                      static_cast<unsigned char>(bytes[i + 3]));
    };
    // `at` is the start of the four-letter chunk type; the horizontal pitch follows it directly
    // and the vertical one comes four bytes later.
    facts.x_per_metre = word(at + 4);
    facts.y_per_metre = word(at + 8);
  }
  return facts;
}

TEST(PaperPng, WhitePaperBlackDotsAtThePrintersPitch) {
  const Paper paper = RenderPrinterStream(
      Join({{27, '3', 24}, GraphicsLine({0x80, 0x00, 0x01}), {13, 10}}), PrinterKind::k9Pin);
  const std::string dir = test::TestOutputDir();
  std::filesystem::create_directories(dir);
  // Dots per inch divided by 0.0254 and rounded: 72 gives 2834.6, so 2835; 60 gives 2362.2, so
  // 2362; the 80 across give 3149.6, so 3150.
  const struct {
    PrinterKind kind;
    png_uint_32 y_per_metre;
  } cases[] = {{PrinterKind::k9Pin, 2835}, {PrinterKind::k24Pin, 2362}};  // 72 and 60 dpi
  for (const auto& c : cases) {
    const std::string path = dir + "/paper_png_test.png";
    Status error;
    ASSERT_TRUE((error = WritePaperPng(paper, c.kind, path))) << error.text;
    const PngFacts png = ReadPng(path);
    EXPECT_EQ(png.width, 640u);
    EXPECT_EQ(png.height, 8u);
    EXPECT_EQ(png.pixels.at(0), 0);
    EXPECT_EQ(png.pixels.at(1), 255);
    // The third column is 0x01, a bottom dot, so its black pixel is in row 7, column 2.
    EXPECT_EQ(png.pixels.at(7 * 640 + 2), 0);
    EXPECT_EQ(png.x_per_metre, 3150u);  // 80 dpi
    EXPECT_EQ(png.y_per_metre, c.y_per_metre);
  }
  Status error;
  // A paper without rows is refused, and so is a path whose directory does not exist; the error
  // text kept from the second call has to name that path.
  EXPECT_FALSE((error = WritePaperPng(Paper{}, PrinterKind::k9Pin, dir + "/empty.png")));
  EXPECT_FALSE((error = WritePaperPng(paper, PrinterKind::k9Pin, dir + "/no/such/dir/p.png")));
  EXPECT_NE(error.text.find("no/such/dir"), std::string::npos);
}

}  // namespace
}  // namespace orvex
