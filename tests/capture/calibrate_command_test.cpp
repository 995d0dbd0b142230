// The calibration command: the calibrated black and white go into the
// settings record with their span, never a span of 0; F4 goes on with a
// capture.
#include <gtest/gtest.h>

#include <vector>

#include "capture/receiver_commands.h"
#include "command_fixture.h"
#include "screen/screen_state.h"

namespace orvex {
namespace {

namespace keys = pc::keys;

constexpr std::uint16_t kUntouchedSpan = 999;

struct CalibrateCase {
  const char* name;
  std::uint16_t black_hz;
  std::uint16_t white_hz;
  std::vector<pc::PcKey> keys;  // a second apart, from 2 s on
  std::uint16_t status;
  std::uint16_t stored_black_hz;
  std::uint16_t stored_white_hz;
  std::uint16_t stored_span_hz;
};

class CalibrateCommandTest : public test::CommandTest,
                             public ::testing::WithParamInterface<CalibrateCase> {};

TEST_P(CalibrateCommandTest, StoresTheCalibration) {
  const CalibrateCase& c = GetParam();
  TheSettings.BlackFrequency = c.black_hz;
  TheSettings.WhiteFrequency = c.white_hz;
  TheSettings.FrequencySpan = kUntouchedSpan;
  ConnectTransmitter();
  for (std::size_t i = 0; i < c.keys.size(); ++i)
    station_.TypeKeyAt(At(2.0 + static_cast<double>(i)), c.keys[i]);
  ShotAt(At(1.9), std::string("calibrate_command_") + c.name);

  EXPECT_EQ(CalibrateCommand(), c.status);
  EXPECT_EQ(TheSettings.BlackFrequency, c.stored_black_hz);
  EXPECT_EQ(TheSettings.WhiteFrequency, c.stored_white_hz);
  EXPECT_EQ(TheSettings.FrequencySpan, c.stored_span_hz);
}

// The live signal's white (about 2300 Hz) chooses the 2500 Hz display range.
INSTANTIATE_TEST_SUITE_P(
    Endings, CalibrateCommandTest,
    ::testing::Values(
        // 7 raises black by 50; Enter stores black, white and their span.
        CalibrateCase{"enter", 1490, 2285, {keys::kPad7, keys::kEnter}, 0, 1540, 2285, 745},
        // Esc stores the values again as they came in (within the range).
        CalibrateCase{"esc", 1490, 2285, {keys::kEsc}, 0, 1490, 2285, 795},
        // Black raised onto white: 0x401 and nothing stored.
        CalibrateCase{
            "equal", 2200, 2250, {keys::kPad7, keys::kEnter}, 0x401, 2200, 2250, kUntouchedSpan},
        // Esc with black equal to white (a damaged file) stores no span of 0.
        CalibrateCase{"esc_equal", 2000, 2000, {keys::kEsc}, 0, 2000, 2000, kUntouchedSpan}),
    [](const ::testing::TestParamInfo<CalibrateCase>& param) {
      return std::string(param.param.name);
    });

using test::CommandTest;

TEST_F(CommandTest, CalibrationF4StoresAndCapturesWithTheCalibratedValues) {
  ConnectTransmitter();
  test::ReceptionCounter receptions(station_.machine());
  station_.TypeKeyAt(At(2), keys::kPad1);  // black 1490 -> 1440
  station_.TypeKeyAt(At(3), keys::kF4);
  station_.TypeKeyAt(At(StopToneOf(0) + 2), keys::kEsc);  // in the pan menu
  EXPECT_EQ(CalibrateCommand(), kStatusDone);
  EXPECT_EQ(receptions.starts, 2);  // the calibration's and the capture's
  EXPECT_EQ(TheSettings.BlackFrequency, 1440);
  EXPECT_EQ(TheSettings.FrequencySpan, 2285 - 1440);
  EXPECT_EQ(TheReceiverParams.BlackFrequency, 1440);
  EXPECT_GT(ImageLines, 10);
}

}  // namespace
}  // namespace orvex
