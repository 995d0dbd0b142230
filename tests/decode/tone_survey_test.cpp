/*
 * Builds readings by hand, a tone as two alternating levels and a picture as random runs of grey,
 * and checks ToneShare and FindStartTone on them. The helpers append to a vector, so picture, tone
 * and picture can be laid end to end, and the vector's size marks where the tone begins and ends.
 * Fixed seeds make the pictures repeatable.
 */
#include "decode/tone_survey.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "decode/reading_track.h"

namespace orvex {
namespace {

constexpr std::uint16_t kBlack = 1496;
constexpr std::uint16_t kWhite = 2292;

// Readings of a tone: black and white alternating at `tone_hz`.
void AddTone(std::vector<std::uint16_t>& cells, double tone_hz, double seconds) {
  const auto n = static_cast<std::size_t>(seconds * kTrackRateHz);
  for (std::size_t i = 0; i < n; ++i) {
    const double cycles = static_cast<double>(i) / kTrackRateHz * tone_hz;
    cells.push_back(cycles - std::floor(cycles) < 0.5 ? kWhite : kBlack);
  }
}

// Readings of a picture: greys that change every few cells.
void AddPicture(std::vector<std::uint16_t>& cells, double seconds, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> grey(kBlack, kWhite);
  std::uniform_int_distribution<int> run(1, 40);
  const auto n = static_cast<std::size_t>(seconds * kTrackRateHz);
  // The time is the total length to reach, not a length to add, which is why a later call passes
  // the length so far plus 5 s. The last run may go up to 39 cells over.
  while (cells.size() < n) {
    const auto value = static_cast<std::uint16_t>(grey(random));
    for (int k = run(random); k > 0; --k)
      cells.push_back(value);
  }
}

TEST(ToneShare, NearlyAllOfASquareWaveLiesAtItsFundamental) {
  std::vector<std::uint16_t> square;
  AddTone(square, 300, 0.2);
  // 8/pi^2, about 0.81, is the fundamental's part of a square wave's power about its mean.
  EXPECT_NEAR(ToneShare(square, 300), 8 / (std::numbers::pi * std::numbers::pi), 0.02);
  EXPECT_LT(ToneShare(square, 675), 0.02);
  std::vector<std::uint16_t> picture;
  AddPicture(picture, 0.2, 1);
  EXPECT_LT(ToneShare(picture, 300), 0.1);
  EXPECT_EQ(ToneShare(std::vector<std::uint16_t>(800, kWhite), 300), 0);
}

TEST(FindStartTone, NamesTheToneAndWhereItIs) {
  struct Case {
    double tone_hz;
    double seconds;
    std::uint16_t heard;  // 0: none
  };
  // 0.6 s of 300 Hz is too short to count, and 450 and 200 Hz are not taken for start tones even
  // after 5 s.
  const Case cases[] = {{300, 5, 300}, {675, 3, 675}, {300, 0.6, 0}, {450, 5, 0}, {200, 5, 0}};
  for (const Case& c : cases) {
    std::vector<std::uint16_t> cells;
    AddPicture(cells, 2, 2);
    const std::size_t begins = cells.size();
    AddTone(cells, c.tone_hz, c.seconds);
    const std::size_t ends = cells.size();
    AddPicture(cells, static_cast<double>(ends) / kTrackRateHz + 5, 3);
    const std::optional<HeardTone> tone = FindStartTone(cells);
    if (c.heard == 0) {
      EXPECT_FALSE(tone) << c.tone_hz << " Hz for " << c.seconds << " s";
      continue;
    }
    ASSERT_TRUE(tone) << c.tone_hz;
    EXPECT_EQ(tone->tone_hz, c.heard);
    // Within a window (0.2 s) of where it is.
    EXPECT_NEAR(static_cast<double>(tone->first_cell), static_cast<double>(begins), 800);
    EXPECT_NEAR(static_cast<double>(tone->end_cell), static_cast<double>(ends), 800);
  }
}

TEST(FindStartTone, SilenceIsNoTone) {
  EXPECT_FALSE(FindStartTone(std::vector<std::uint16_t>(40000, 0)));
  EXPECT_FALSE(FindStartTone({}));
}

}  // namespace
}  // namespace orvex
