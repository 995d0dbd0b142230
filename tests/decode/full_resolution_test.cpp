#include "decode/full_resolution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace orvex {
namespace {

constexpr pc::MachineTime kLineNs = 500'000'000;  // 120 lines a minute
constexpr int kWidth = 1000;

// Rising and falling edges of a tone whose frequency is `hz(t)` (t in
// seconds), from 0 to `end_s`, into `full`.
void Tone(FullResolution& full, double end_s, const std::function<double(double)>& hz) {
  constexpr double kStepS = 1e-6;
  double phase = 0;
  double half_cycles = 0;
  for (double t = 0; t < end_s; t += kStepS) {
    phase += hz(t) * kStepS;
    while (2 * phase >= half_cycles + 1) {
      ++half_cycles;
      full.SetDsr(static_cast<long>(half_cycles) % 2 == 1,
                  static_cast<pc::MachineTime>(std::llround(t * 1e9)));
    }
  }
}

FullResolutionParams Params() {
  return {.width_pixels = kWidth,
          .black_hz = 1500,
          .white_hz = 2300,
          .reading_per_hz = 1,
          .line_ns = kLineNs};
}

// Lines beginning at 0, 0.5, 1 s; black for the first half of each, white
// for the second.
FullPicture HalfBlackHalfWhite(const FullResolutionParams& params) {
  FullResolution full(params);
  for (int line = 0; line < 3; ++line)
    full.LineBegins({.start = line * kLineNs});
  Tone(full, 1.6, [](double t) { return std::fmod(t, 0.5) < 0.25 ? 1500.0 : 2300.0; });
  full.Finish(3 * kLineNs - kLineNs / 640);
  return full.Picture();
}

// Where a row turns from black to white (its first pixel above the middle).
int Turn(const std::vector<std::uint8_t>& row) {
  for (std::size_t x = 1; x < row.size(); ++x)
    if (row[x - 1] < 128 && row[x] >= 128) return static_cast<int>(x);
  return -1;
}

TEST(FullResolutionTest, ARowIsALineOfGreysFromTheStationsLineStart) {
  // The row spans the station's line: from half a station pixel before the
  // sample its first pixel shows, so the turn half-way through the line
  // lies half a station pixel (0.78 of these pixels) right of the middle.
  const FullPicture picture = HalfBlackHalfWhite(Params());
  ASSERT_EQ(picture.rows.size(), 3u);
  for (const auto& row : picture.rows) {
    ASSERT_EQ(row.size(), static_cast<std::size_t>(kWidth));
    EXPECT_EQ(row[250], 0);
    EXPECT_EQ(row[750], 255);
    EXPECT_NEAR(Turn(row), 501, 1);
  }
}

TEST(FullResolutionTest, ShiftAndDirectionsAsTheStationsPicture) {
  FullResolutionParams shifted = Params();
  shifted.shift_of_line = 0.25;
  EXPECT_NEAR(Turn(HalfBlackHalfWhite(shifted).rows[0]), 251, 1);
  FullResolutionParams mirrored = Params();
  mirrored.right_to_left = true;
  mirrored.down_to_up = true;
  const FullPicture picture = HalfBlackHalfWhite(mirrored);
  EXPECT_EQ(picture.rows[0][250], 255);
  EXPECT_EQ(picture.rows[0][750], 0);
}

TEST(FullResolutionTest, GreysFollowTheReceiversReadingBetweenBlackAndWhite) {
  // A steady 1900 Hz read 0.27% low, as the receiver reads it: the middle
  // grey a little dark of 127.5.
  FullResolutionParams params = Params();
  params.reading_per_hz = 1190000.0 / 1193200;
  FullResolution full(params);
  full.LineBegins({.start = kLineNs});
  full.LineBegins({.start = 2 * kLineNs});
  Tone(full, 2.1, [](double) { return 1900.0; });
  full.Finish(pc::kNever);
  const FullPicture picture = full.Picture();
  ASSERT_EQ(picture.rows.size(), 2u);
  const double expected = (1900 * params.reading_per_hz - 1500) / 800 * 255;
  for (const std::uint8_t grey : picture.rows[0])
    ASSERT_NEAR(grey, expected, 1);
}

TEST(FullResolutionTest, ANewPageStartsTheRowsAgainAndUnknownStartsComeFromTheNext) {
  FullResolution full(Params());
  full.LineBegins({});  // no sample read yet: begins a line before the next
  full.LineBegins({.start = kLineNs});
  full.LineBegins({.start = 2 * kLineNs, .new_page = true});
  Tone(full, 3.1, [](double t) { return t < 1 ? 2300.0 : 1500.0; });
  full.LineBegins({.start = 3 * kLineNs});
  full.Finish(pc::kNever);
  const FullPicture picture = full.Picture();
  ASSERT_EQ(picture.rows.size(), 2u);  // the lines from 1 and 1.5 s
  EXPECT_EQ(picture.rows[0][kWidth / 2], 0);
  EXPECT_EQ(picture.rows[1][kWidth / 2], 0);
}

TEST(FullResolutionTest, WhereNoEdgesCameNothingIsReceived) {
  FullResolution full(Params());
  full.LineBegins({.start = 0});
  Tone(full, 0.2, [](double) { return 2300.0; });  // the signal stops 0.2 s in
  full.Finish(pc::kNever);
  const FullPicture picture = full.Picture();
  ASSERT_EQ(picture.rows.size(), 1u);
  EXPECT_EQ(picture.rows[0][100], 255);
  EXPECT_EQ(picture.rows[0][900], 0);
}

TEST(FullResolutionTest, WidthAndShapeFromTheIndexOfCooperation) {
  EXPECT_EQ(FullWidthPixels(576), 1809);
  EXPECT_EQ(FullWidthPixels(288), 904);
  EXPECT_EQ(IocOfStartTone(300), 576);
  EXPECT_EQ(IocOfStartTone(675), 288);
  EXPECT_EQ(IocOfStartTone(0), 576);
  FullPicture picture;
  picture.width = 1809;
  picture.ioc = 576;
  EXPECT_NEAR(picture.PixelAspect(), 1.0003, 1e-4);
}

}  // namespace
}  // namespace orvex
