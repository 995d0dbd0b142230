#include "capture/grey_level.h"

#include <gtest/gtest.h>

#include "capture/receiver_hardware.h"
#include "capture/receiver_state.h"
#include "capture/sample_stream.h"
#include "ring_feeder.h"
#include "screen/display_driver.h"
#include "screen/screen_state.h"
#include "settings/settings_state.h"
#include "support/headless_station.h"

namespace orvex {
namespace {

constexpr FrequencyScale kDefaultScale{1000, 5000, 4000};

struct LevelCase {
  std::uint16_t frequency_hz;
  std::uint8_t level;
};

class LevelTable : public testing::TestWithParam<LevelCase> {};

TEST_P(LevelTable, MapsFrequencyToLevel) {
  EXPECT_EQ(FrequencyToLevel(GetParam().frequency_hz, kDefaultScale, 15), GetParam().level);
}

// Level 15 only at white or above; levels 0 to 14 each a fifteenth of the span.
INSTANTIATE_TEST_SUITE_P(BlackAt1000WhiteAt5000, LevelTable,
                         testing::Values(LevelCase{1000, 0}, LevelCase{1266, 0}, LevelCase{1267, 1},
                                         LevelCase{4999, 14}, LevelCase{5000, 15},
                                         LevelCase{900, 0}, LevelCase{6000, 15}, LevelCase{0, 0},
                                         LevelCase{65535, 15}));

TEST(FrequencyToLevel, EqualBlackAndWhiteThresholdsInsteadOfDividingByZero) {
  const FrequencyScale equal{3000, 3000, 0};
  EXPECT_EQ(FrequencyToLevel(2999, equal, 15), 0);
  EXPECT_EQ(FrequencyToLevel(3000, equal, 15), 0);
  EXPECT_EQ(FrequencyToLevel(3001, equal, 15), 15);
}

TEST(FrequencyToLevel, WhiteBelowBlackGivesOnlyTheEnds) {
  // A calibration that ended upside down: the span wraps, nothing divides by
  // zero and every level stays within 0..15.
  const FrequencyScale inverted{5000, 1000, static_cast<std::uint16_t>(1000 - 5000)};
  EXPECT_EQ(FrequencyToLevel(4000, inverted, 15), 0);
  EXPECT_EQ(FrequencyToLevel(6000, inverted, 15), 15);
}

TEST(FrequencyRow, PutsTheAxisBetweenBaselineAndTopMargin) {
  const FrequencyAxis vga{459, 454, 5000};  // visible bottom 479
  EXPECT_EQ(FrequencyRow(0, vga), 459);
  EXPECT_EQ(FrequencyRow(5000, vga), 5);
  EXPECT_EQ(FrequencyRow(2500, vga), 459 - 227);
  EXPECT_EQ(FrequencyRow(1000, FrequencyAxis{329, 324, 2500}), 329 - 129);  // EGA, 2500 Hz range
  // Far above the axis the row stays on the screen instead of wrapping.
  EXPECT_EQ(FrequencyRow(60000, vga), 0);
}

TEST(GreyLevel, ReadsTheNextSampleWithTheReceiverScale) {
  test::HeadlessStation station;
  ASSERT_EQ(OpenScreenImage(), 0);
  TheReceiverParams.BlackFrequency = 1000;
  TheReceiverParams.WhiteFrequency = 5000;
  TheReceiverParams.FrequencySpan = 4000;
  StartReceiver(1193180, 240, false, 0, 1, 639, 479);
  // 1190000 div 1190 = 1000, div 952 = 1250, div 238 = 5000.
  const std::uint16_t periods[] = {1190, 952, 238, 100};
  for (std::uint16_t period : periods) {
    TheSampleRing.entries[TheSampleRing.write_position / 2] = period;
    TheSampleRing.write_position = static_cast<std::uint16_t>(TheSampleRing.write_position + 2);
    ++TheSampleRing.count;
  }
  EXPECT_EQ(GreyLevel(), 0);
  EXPECT_EQ(GreyLevel(), 0);   // 1250 Hz
  EXPECT_EQ(GreyLevel(), 15);  // 5000 Hz
  EXPECT_EQ(GreyLevel(), 15);  // 11900 Hz, above white
  EXPECT_EQ(SamplesRead, 4u);
  StopReceiver();
}

}  // namespace
}  // namespace orvex
