// orvex decode --full: beside the station's picture, the same reception at
// the transmission's own resolution, from the same receiver run: one row
// per received line, IOC x pi pixels wide, 256 greys, its lines beginning
// where the station's do.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "capture/capture_run.h"
#include "decode/picture_match.h"
#include "platform/receiver/transmitter/test_chart.h"
#include "program_run.h"
#include "support/picture_fixtures.h"
#include "web/png_reading.h"

namespace orvex::test {
namespace {

constexpr double kVgaAspect = 0.75;
constexpr double kCompression5To12 = 12.0 / 5;
constexpr std::size_t kFullChartWidth = 1809;  // IOC 576

// The full picture as written: its rows of greys, and the shape of its
// pixels from the pHYs chunk (pixels per unit down over across; 1 without).
struct FullPng {
  int width = 0;
  std::vector<std::vector<std::uint8_t>> rows;
  double pixel_aspect = 1;
};

std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

FullPng ReadFull(const std::string& path) {
  const std::string bytes = ReadWholeFile(path);
  const GreyPicture grey = ReadGreyPng(bytes);
  EXPECT_FALSE(grey.pixels.empty()) << path;
  FullPng full;
  full.width = static_cast<int>(grey.width);
  for (std::size_t y = 0; y < grey.height; ++y)
    full.rows.emplace_back(grey.pixels.begin() + static_cast<std::ptrdiff_t>(y * grey.width),
                           grey.pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * grey.width));
  const std::size_t phys = bytes.find("pHYs");
  if (phys != std::string::npos && phys + 12 <= bytes.size())
    full.pixel_aspect =
        static_cast<double>(BigEndian(bytes, phys + 8)) / BigEndian(bytes, phys + 4);
  return full;
}

// The grey the transmitter sends for a chart level (a grey in the middle
// of its band), as 0..255.
double SentGrey(std::uint8_t level) {
  if (level == 0) return 0;
  if (level >= 15) return 255;
  return (level + 0.5) / 15 * 255;
}

struct Correlation {
  double r = 0;
  int first_row = 0;  // of the full picture, where the chart's first row lies
  int shift = 0;      // full pixels the rows lie to the right
};

// The chart as sent, laid on the full picture's width, against the full
// picture: the rows and the shift that fit best, and the correlation of
// the two over the whole chart there.
Correlation CorrelateWithChart(const FullPng& full, const receiver::FaxPicture& chart) {
  const auto width = static_cast<std::size_t>(full.width);
  auto sent = [&](std::size_t y, std::ptrdiff_t x) {
    const auto column = static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(x, 0, full.width - 1));
    return SentGrey(chart.rows[y][column * chart.width / width]);
  };
  auto correlate = [&](int first_row, int shift, std::size_t row_step) {
    double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (std::size_t y = 0; y < chart.height(); y += row_step) {
      const std::size_t row = y + static_cast<std::size_t>(first_row);
      if (row >= full.rows.size()) break;
      for (std::size_t x = 0; x < width; ++x) {
        const double a = sent(y, static_cast<std::ptrdiff_t>(x) - shift);
        const double b = full.rows[row][x];
        n += 1;
        sx += a;
        sy += b;
        sxx += a * a;
        syy += b * b;
        sxy += a * b;
      }
    }
    const double cov = sxy - sx * sy / n;
    const double var = (sxx - sx * sx / n) * (syy - sy * sy / n);
    return var > 0 ? cov / std::sqrt(var) : 0;
  };
  Correlation best;
  constexpr std::size_t kCoarseRows = 8;
  const int last_first = static_cast<int>(full.rows.size()) - static_cast<int>(chart.height());
  for (int first = 0; first <= last_first; ++first) {
    const double r = correlate(first, 0, kCoarseRows);
    if (r > best.r) best = {r, first, 0};
  }
  best.r = 0;
  for (int shift = -6; shift <= 6; ++shift) {
    const double r = correlate(best.first_row, shift, 1);
    if (r > best.r) best = {r, best.first_row, shift};
  }
  return best;
}

// Where the white phasing pulse of a full row begins, from -width/2 to
// width/2 (a pulse that begins before the line start shows at the row's
// end); nothing for a row that is not a phasing row.
std::optional<int> PulseStart(const std::vector<std::uint8_t>& row) {
  const int width = static_cast<int>(row.size());
  int light = 0;
  for (std::uint8_t v : row)
    light += v >= 192;
  if (light < width / 40 || light > width / 10) return std::nullopt;
  for (int x = 0; x < width; ++x) {
    const bool here = row[static_cast<std::size_t>(x)] >= 192;
    const bool before = row[static_cast<std::size_t>((x + width - 1) % width)] >= 192;
    if (here && !before) return x < width / 2 ? x : x - width;
  }
  return std::nullopt;
}

class DecodeFullTest : public ::testing::Test {
 protected:
  ProgramResult Transmit(const std::vector<std::string>& options) {
    std::vector<std::string> words{"transmit", "chart", "-o", dir_ / "fax.wav", "--seed", "7"};
    words.insert(words.end(), options.begin(), options.end());
    return RunOrvex(words, dir_.path());
  }
  ProgramResult Decode(const std::vector<std::string>& options) {
    std::vector<std::string> words{"decode",          dir_ / "fax.wav", "-o",
                                   dir_ / "page.gif", "--full",         dir_ / "full.png"};
    words.insert(words.end(), options.begin(), options.end());
    return RunOrvex(words, dir_.path());
  }
  test_env::TempDir dir_;
};

// The chart through each HF interface, clean and at 10 dB, decoded with
// no receiver options: the full picture of the default interface
// correlates at least 0.97 with the chart as sent at full width (0.90 at
// 10 dB), at 1809 pixels a line for IOC 576.
TEST_F(DecodeFullTest, TheFullPictureIsTheChartAtItsOwnResolution) {
  const receiver::FaxPicture chart = receiver::TestChart();
  for (const std::optional<int> snr : {std::optional<int>{}, std::optional<int>{10}}) {
    std::vector<std::string> noise;
    if (snr) noise = {"--snr", std::to_string(*snr)};
    ASSERT_EQ(Transmit(noise).exit_code, 0);
    for (const char* interface : {"hf", "fm", "squarer"}) {
      const ProgramResult result = Decode({"--interface", interface});
      ASSERT_EQ(result.exit_code, 0) << result.err;
      const FullPng full = ReadFull(dir_ / "full.png");
      ASSERT_EQ(full.width, static_cast<int>(kFullChartWidth));
      const Correlation c = CorrelateWithChart(full, chart);
      // The page's lines lie where the full rows do: the same line start.
      const PictureMatch page =
          MatchPicture(ReadBack(dir_ / "page.gif").pixels, chart,
                       {RowIncrementFor(kVgaAspect, kCompression5To12), false, false}, nullptr);
      const double page_shift = page.column_shift * static_cast<double>(kFullChartWidth) / 640;
      std::printf(
          "%s, %-7s full picture %d x %zu: correlation with the chart sent %.4f (from row "
          "%d, %+d px; the page %+d px)\n",
          snr ? (std::to_string(*snr) + " dB").c_str() : "clean", interface, full.width,
          full.rows.size(), c.r, c.first_row, c.shift, page.column_shift);
      if (std::string(interface) == "hf") {
        EXPECT_GE(c.r, snr ? 0.90 : 0.97);
      }
      EXPECT_LE(std::abs(c.shift - page_shift), 3) << interface;
    }
  }
}

// One row per received line of the same run as the page (whose rows take
// them by the compression), square pixels by IOC x pi in the file, and
// every row beginning where the page's rows begin: on the phasing pulse.
TEST_F(DecodeFullTest, OneRowPerLineOfTheSameRunBeginningOnThePhasingPulse) {
  ASSERT_EQ(Transmit({}).exit_code, 0);
  const ProgramResult result = Decode({});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.err.find("full resolution 1809 x"), std::string::npos) << result.err;
  const FullPng full = ReadFull(dir_ / "full.png");
  const IndexedPicture page = ReadBack(dir_ / "page.gif");
  const std::uint16_t increment = RowIncrementFor(kVgaAspect, kCompression5To12);
  EXPECT_EQ(RowsOfLines(static_cast<int>(full.rows.size()), increment).size(),
            page.pixels.height());
  EXPECT_NEAR(full.pixel_aspect, 576 * 3.14159265 / 1809, 1e-5);
  int phasing_rows = 0;
  for (const auto& row : full.rows) {
    const std::optional<int> start = PulseStart(row);
    if (!start) break;
    ++phasing_rows;
    // The page's pulse begins within a pixel of its line start: 2.8 here.
    EXPECT_GE(*start, -4);
    EXPECT_LE(*start, 3);
  }
  EXPECT_GE(phasing_rows, 20);
}

// --shift moves the full rows as the page's: a quarter of a line here.
TEST_F(DecodeFullTest, TheShiftMovesTheLineStartAsOnThePage) {
  ASSERT_EQ(Transmit({}).exit_code, 0);
  ASSERT_EQ(Decode({"--shift", "160"}).exit_code, 0);
  const FullPng full = ReadFull(dir_ / "full.png");
  ASSERT_FALSE(full.rows.empty());
  const std::optional<int> start = PulseStart(full.rows[1]);
  ASSERT_TRUE(start);
  EXPECT_NEAR(*start, -1809 / 4, 5);
}

TEST_F(DecodeFullTest, AnIoc288TransmissionIs904PixelsWide) {
  ASSERT_EQ(Transmit({"--start-tone", "675"}).exit_code, 0);
  const ProgramResult result = Decode({});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(ReadFull(dir_ / "full.png").width, 904);
}

TEST_F(DecodeFullTest, OnlyAPngTakesIt) {
  const ProgramResult result =
      RunOrvex({"decode", dir_ / "fax.wav", "-o", dir_ / "page.gif", "--full", dir_ / "full.gif"},
               dir_.path());
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_NE(result.err.find("--full"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace orvex::test
