/*
 * Two tests change global receiver and capture state through its separately named parts, then
 * assign a default-constructed value to the whole and expect it to equal a fresh one.
 */
#include "capture/capture_state.h"

#include <gtest/gtest.h>

#include "capture/receiver_state.h"

namespace orvex {
namespace {

// Only its address matters: the tests store it in the saved vectors and never call it.
void NoHandler(void*) {}

TEST(ReceiverState, AResetStateEqualsAFreshOne) {
  TheSampleRing.entries[7] = 500;
  TheSampleRing.count = 3;
  SamplesRead = 76800;
  TheResampler.step_whole = 466;
  TheReceiverConfig.FrequencyConstant = kHalfPeriodConstant;
  TheCalibrationGeometry.baseline_row = 459;
  MarkerFrequency = 2560;
  TheSavedMachineState.timer_vector = {&NoHandler, nullptr};
  // Without this check before the reset, the equality below would also hold if the writes above
  // had never reached TheReceiverState.
  EXPECT_FALSE(TheReceiverState == ReceiverState{});
  TheReceiverState = {};
  EXPECT_TRUE(TheReceiverState == ReceiverState{});
  // Reading through the part's own name shows that the reset of the whole reached it, replacing
  // the half-period constant set above.
  EXPECT_EQ(TheReceiverConfig.FrequencyConstant, kFullPeriodConstant);
}

TEST(CaptureState, AResetStateEqualsAFreshOne) {
  TheSignalWait.stopped = true;
  TheSignalWatch.end = ReceptionEnd::kSourceEnded;
  MidFrequency = 3000;
  TheToneDetector.ToneSum = -40;
  ThePhasingDetector.pulse_run = 12;
  TheKeyboardHook.key_flag = 1;
  SavedKeyboardVector = {&NoHandler, nullptr};
  TheTextInterface.suspended = true;
  TheCaptureStage = CaptureStage::kReceiving;
  EXPECT_FALSE(TheCaptureState == CaptureState{});
  TheCaptureState = {};
  EXPECT_TRUE(TheCaptureState == CaptureState{});
  // The stage was kReceiving before the reset, so kNone here can only come from assigning the
  // whole state.
  EXPECT_EQ(TheCaptureStage, CaptureStage::kNone);
}

}  // namespace
}  // namespace orvex
