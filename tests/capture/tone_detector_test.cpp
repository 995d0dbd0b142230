/*
 * Checks the detector that compares the rise or fall of the frequency from sample to sample with a
 * reference that changes sign in step with the wanted tone, and adds up the agreement in ToneSum.
 * InitToneDetector works out the phase step from the tone and from the line rate in the shared
 * receiver configuration, so each test sets the rate first. The tests share one global detector.
 */
#include "capture/tone_detector.h"

#include <gtest/gtest.h>

#include "capture/capture_state.h"
#include "capture/receiver_state.h"
#include "capture/sample_stream.h"

namespace orvex {
namespace {

struct StepCase {
  std::uint16_t tone_hz;
  std::uint8_t lpm;
  std::uint16_t step;
};

class ToneStepTable : public ::testing::TestWithParam<StepCase> {};

// With 640 samples a line and a sign change whenever the phase passes 255, the steps in the table
// equal tone * 48 / lines per minute: 300 * 48 / 120 = 120.
TEST_P(ToneStepTable, StepFromToneAndLineRate) {
  const StepCase c = GetParam();
  TheReceiverConfig.lines_per_minute = c.lpm;
  TheToneDetector.previous_frequency = 1234;
  InitToneDetector(c.tone_hz);
  EXPECT_EQ(TheToneDetector.step, c.step);
  EXPECT_EQ(TheToneDetector.phase, 0);
  EXPECT_EQ(TheToneDetector.sign, 1);
  EXPECT_EQ(TheToneDetector.ToneSum, 0);
  EXPECT_EQ(TheToneDetector.previous_frequency, 1234);  // not reset
}

INSTANTIATE_TEST_SUITE_P(Tones, ToneStepTable,
                         ::testing::Values(StepCase{300, 60, 240}, StepCase{300, 120, 120},
                                           StepCase{300, 240, 60}, StepCase{450, 60, 360},
                                           StepCase{450, 120, 180}, StepCase{450, 240, 90},
                                           StepCase{200, 60, 160}, StepCase{200, 120, 80},
                                           StepCase{200, 240, 40}, StepCase{10000, 240, 2000}));

TEST(ToneDetector, FrequencyFollowingTheReferenceSumsToALine) {
  TheReceiverConfig.lines_per_minute = 120;
  InitToneDetector(300);
  std::uint16_t f = 1500;
  TheToneDetector.previous_frequency = f;
  for (int i = 0; i < PixelsPerLine; ++i) {
    // The sign the step is about to give decides the direction.
    const std::uint16_t next_phase = TheToneDetector.phase + TheToneDetector.step;
    const int sign = next_phase > 0xFF ? -TheToneDetector.sign : TheToneDetector.sign;
    f = static_cast<std::uint16_t>(sign > 0 ? f + 1 : f - 1);
    ToneStep(f);
  }
  EXPECT_EQ(TheToneDetector.ToneSum, 640);
}

TEST(ToneDetector, ConstantFrequencySumsOnlyTheReferenceImbalance) {
  TheReceiverConfig.lines_per_minute = 120;
  InitToneDetector(300);
  // The init keeps the previous frequency of an earlier test, so one step settles it and its share
  // of the sum is then cleared.
  ToneStep(1500);
  TheToneDetector.ToneSum = 0;
  for (int i = 0; i < PixelsPerLine; ++i)
    ToneStep(1500);
  EXPECT_LE(std::abs(TheToneDetector.ToneSum), 10);
}

TEST(ToneDetector, StepOf256OrMoreFlipsTheSignAtEverySample) {
  TheReceiverConfig.lines_per_minute = 60;
  InitToneDetector(450);  // step 360
  for (int i = 1; i <= 6; ++i) {
    ToneStep(1000);
    EXPECT_EQ(TheToneDetector.sign, i % 2 ? -1 : 1);
    EXPECT_LE(TheToneDetector.phase, 0xFF);
  }
}

TEST(ToneDetector, PhaseAboveAByteAfterTheLineAdvanceWrapsAtTheNextStep) {
  TheReceiverConfig.lines_per_minute = 120;
  InitToneDetector(300);  // step 120
  // 490 + 120 = 610 holds 256 twice, yet the sign flips only once and 98 stays in the phase.
  TheToneDetector.phase = 250 + 2 * 120;
  ToneStep(1000);
  EXPECT_EQ(TheToneDetector.phase, (250 + 3 * 120) & 0xFF);
  EXPECT_EQ(TheToneDetector.sign, -1);
}

TEST(ToneDetector, WithoutALineRateTheStepIsZero) {
  TheReceiverConfig.lines_per_minute = 0;
  InitToneDetector(300);
  EXPECT_EQ(TheToneDetector.step, 0);
}

}  // namespace
}  // namespace orvex
