#include "capture/calibration.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "capture/calibration_measure.h"
#include "capture/capture_state.h"
#include "capture/grey_level.h"
#include "capture/receiver_hardware.h"
#include "capture/receiver_state.h"
#include "capture/sample_stream.h"
#include "capture/signal_watch.h"
#include "platform/pc/ports.h"
#include "platform/pc/scan_codes.h"
#include "ring_feeder.h"
#include "screen/display_driver.h"
#include "screen/display_window.h"
#include "screen/key_read.h"
#include "screen/screen_state.h"
#include "settings/settings_state.h"
#include "support/headless_station.h"

namespace orvex {
namespace {

using test::RingFeeder;

constexpr double kSamplesPerSecond = 2560;  // 240 lines per minute
constexpr std::uint16_t kBiosSegment = 0x40;
constexpr std::uint16_t kKeyboardFlags = 0x17;

// VGA: visible bottom 479, baseline 459, plot height 454, text row 461,
// menu row 469.
constexpr int kTextRow = 461;
constexpr int kMenuRow = 469;
int RowOn5000(int hz) {
  return 459 - hz * 454 / 5000;
}

TEST(DisplayRangeFor, ChoosesTheRangeFromTheMeasuredWhite) {
  const DisplayRange narrow = DisplayRangeFor(2500);
  EXPECT_EQ(narrow.DisplayMaxHz, 2500);
  EXPECT_EQ(narrow.DisplayMinHz, 800);
  EXPECT_EQ(narrow.black_lower_limit, 850);
  EXPECT_EQ(narrow.white_upper_limit, 2450);
  const DisplayRange wide = DisplayRangeFor(2501);
  EXPECT_EQ(wide.DisplayMaxHz, 5000);
  EXPECT_EQ(wide.DisplayMinHz, 1500);
  EXPECT_EQ(wide.black_lower_limit, 1550);
  EXPECT_EQ(wide.white_upper_limit, 4950);
}

// A station with the screen open and a receiver started at 240 lines per
// minute, one edge per cycle (marker 2560 Hz).
class CalibrationTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(OpenScreenImage(), 0);
    SetDisplayOrigin(0, 0);
    SetSplitLine(1023);
    pc::PokeByte(kBiosSegment, kKeyboardFlags, 0);
    StartReceiver(1193180, 240, false, 0, 1, 639, 479);
  }
  void TearDown() override {
    StopReceiver();
    SetSourceEndedProbe(nullptr, nullptr);
  }

  void Feed(RingFeeder::Generator generator) {
    feeder =
        std::make_unique<RingFeeder>(station.machine(), kSamplesPerSecond, std::move(generator));
  }
  void FeedConstant(std::uint16_t hz) {
    Feed([hz](std::uint64_t) { return hz; });
  }
  // Keys half a line apart, from the third line on (after the measurement
  // and the first sweep).
  void TypeKeys(const std::vector<pc::PcKey>& keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
      station.TypeKeyAt(feeder->TimeOfSample((2.5 + 0.5 * static_cast<double>(i)) * PixelsPerLine),
                        keys[i]);
    }
  }
  int Pixel(int x, int y) const { return station.PagePixel(x, y); }
  // How many pixels of `colour` the rows first..last hold.
  int CountColour(int colour, int first, int last) const {
    int n = 0;
    for (int y = first; y <= last; ++y)
      for (int x = 0; x < 640; ++x)
        n += Pixel(x, y) == colour;
    return n;
  }

  test::HeadlessStation station;
  std::unique_ptr<RingFeeder> feeder;
};

struct KeyCase {
  const char* name;
  std::uint16_t black;
  std::uint16_t white;
  std::uint16_t signal_hz;  // 3000 chooses the 5000 Hz range, 2000 the 2500 Hz one
  std::vector<pc::PcKey> keys;
  std::uint8_t result;
  std::uint16_t black_after;
  std::uint16_t white_after;
};

class CalibrationKeys : public CalibrationTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(CalibrationKeys, MoveTheFrequenciesWithinTheirLimits) {
  const KeyCase& c = GetParam();
  FeedConstant(c.signal_hz);
  TypeKeys(c.keys);
  std::uint16_t black = c.black;
  std::uint16_t white = c.white;
  std::uint16_t span = 0;
  EXPECT_EQ(Calibrate(white, black, span), c.result);
  EXPECT_EQ(black, c.black_after);
  EXPECT_EQ(white, c.white_after);
  EXPECT_EQ(span, static_cast<std::uint16_t>(white - black));
  EXPECT_EQ(pc::PeekByte(kBiosSegment, kKeyboardFlags), 0);  // Num Lock given back
}

using pc::keys::kEnter;
using pc::keys::kEsc;
using pc::keys::kF4;
using pc::keys::kPad1;
using pc::keys::kPad3;
using pc::keys::kPad7;
using pc::keys::kPad9;

INSTANTIATE_TEST_SUITE_P(
    Cases, CalibrationKeys,
    testing::Values(
        KeyCase{"Key7", 4960, 5000, 3000, {kPad7, kEnter}, kKeyEnter, 4970, 5000},
        KeyCase{"Key7PastWhite", 4990, 5000, 3000, {kPad7, kEnter}, kKeyEnter, 4970, 5000},
        // 4950 + 50 = 5000, equal to white: reported, the previous values kept.
        KeyCase{"Key7ToWhite", 4950, 5000, 3000, {kPad7, kEnter}, kCalibrationEqual, 4950, 5000},
        KeyCase{"Key3BelowBlack", 1000, 1040, 3000, {kPad3, kEnter}, kKeyEnter, 1000, 1030},
        KeyCase{"Key1", 1600, 4000, 3000, {kPad1, kPad1, kEnter}, kKeyEnter, 1550, 4000},
        KeyCase{"Key1AtLimit", 1550, 4000, 3000, {kPad1, kEnter}, kKeyEnter, 1550, 4000},
        KeyCase{"Key9AtLimit", 1000, 4950, 3000, {kPad9, kEnter}, kKeyEnter, 1000, 4950},
        // The limit is looked at before the step: 4920 goes to 4970, then stays.
        KeyCase{"Key9", 1000, 4920, 3000, {kPad9, kPad9, kEnter}, kKeyEnter, 1000, 4970},
        KeyCase{"Key1NarrowRange", 900, 2000, 2000, {kPad1, kPad1, kEnter}, kKeyEnter, 850, 2000},
        KeyCase{"Key9NarrowRange", 1000, 2440, 2000, {kPad9, kPad9, kEnter}, kKeyEnter, 1000, 2490},
        // The caller's values are clamped to the range at the start: white to
        // its top, a black above it to its bottom. Esc keeps them so.
        KeyCase{"EscKeepsTheClampedValues", 5500, 6000, 3000, {kPad7, kEsc}, kKeyEsc, 1500, 5000},
        KeyCase{"EscNarrowRange", 1000, 5000, 2000, {kEsc}, kKeyEsc, 1000, 2500},
        KeyCase{"F4StoresAndReturns190", 1200, 4000, 3000, {kPad9, kF4}, kKeyF4, 1200, 4050}),
    [](const testing::TestParamInfo<KeyCase>& param_info) { return param_info.param.name; });

TEST_F(CalibrationTest, EnterAfterAStoresTheAutomaticValues) {
  // Alternating 1500 and 2300 Hz: the estimates settle on 1500 and 2300
  // (2301 as read), the 2500 Hz range is chosen, and both move 200 Hz in.
  Feed([](std::uint64_t n) { return std::uint16_t(n % 2 ? 2300 : 1500); });
  station.TypeText("a");
  TypeKeys({kEnter});
  std::uint16_t black = 1000;
  std::uint16_t white = 5000;
  std::uint16_t span = 0;
  MidFrequency = 0;
  EXPECT_EQ(Calibrate(white, black, span), kKeyEnter);
  EXPECT_EQ(black, 1700);
  EXPECT_EQ(white, 2100);
  EXPECT_EQ(span, 400);
  EXPECT_EQ(MidFrequency, 1900);
}

TEST_F(CalibrationTest, EnterAfterMStoresTheMeasuredValuesAsMeasured) {
  // The same line as for A: M keeps 1500 and 2300 without the 200 Hz inset.
  Feed([](std::uint64_t n) { return std::uint16_t(n % 2 ? 2300 : 1500); });
  station.TypeText("m");
  TypeKeys({kEnter});
  std::uint16_t black = 1000;
  std::uint16_t white = 5000;
  std::uint16_t span = 0;
  MidFrequency = 0;
  EXPECT_EQ(Calibrate(white, black, span), kKeyEnter);
  EXPECT_EQ(black, 1500);
  EXPECT_EQ(white, 2300);
  EXPECT_EQ(span, 800);
  EXPECT_EQ(MidFrequency, 1900);
}

// On the grey ramp of the default palette the screen's light red, light blue
// and white would be greys; while it runs they are the colours it names, and
// the picture's palette comes back after it.
TEST_F(CalibrationTest, TheTraceIsLightRedWhileTheScreenRuns) {
  FeedConstant(3000);
  RgbPalette during{};
  feeder->SetObserver([&](std::uint64_t n) {
    if (n == 4 * 640) during = test::DacPalette(station.card());
  });
  station.TypeKeyAt(feeder->TimeOfSample(5 * 640), kEnter);
  const RgbPalette before = test::DacPalette(station.card());
  std::uint16_t black = 1000;
  std::uint16_t white = 5000;
  std::uint16_t span = 0;
  Calibrate(white, black, span);
  EXPECT_EQ(during[12], (RgbEntry{63, 21, 21}));
  EXPECT_EQ(during[9], (RgbEntry{21, 21, 63}));
  EXPECT_EQ(during[15], (RgbEntry{63, 63, 63}));
  EXPECT_EQ(during[0], (RgbEntry{0, 0, 0}));
  EXPECT_EQ(during[5], before[5]);  // the others as they were
  EXPECT_EQ(test::DacPalette(station.card()), before);
}

TEST_F(CalibrationTest, MeasuredLineAtOrBelow800HzFindsNoBlack) {
  FeedConstant(700);
  const CalibrationFrequencies f = MeasureLine();
  EXPECT_EQ(f.black_hz, 5000);
  EXPECT_LT(f.white_hz, 800);
  // Without a black the estimate stays above white: no 200 Hz inset then.
  const AutoCalibration automatic = AutoCalibrate();
  EXPECT_EQ(automatic.frequencies.black_hz, 5000);
  EXPECT_EQ(automatic.range.DisplayMaxHz, 2500);
}

TEST_F(CalibrationTest, DrawsTheScreenWithTheMarkerOnTheWideRange) {
  FeedConstant(3000);
  int trace_dots = 0;
  int marker_pixels = 0;
  int text_light_blue = 0;
  int text_white = 0;
  std::uint8_t flags_during = 0;
  feeder->SetObserver([&](std::uint64_t n) {
    if (n != 4 * 640) return;
    trace_dots = CountColour(12, 0, 479);
    marker_pixels = CountColour(9, RowOn5000(2560), RowOn5000(2560));
    text_light_blue = CountColour(9, kTextRow, kTextRow + 7);
    text_white = CountColour(15, kTextRow, kTextRow + 7);
    flags_during = pc::PeekByte(kBiosSegment, kKeyboardFlags);
  });
  station.TypeKeyAt(feeder->TimeOfSample(5 * 640), kEnter);
  std::uint16_t black = 1000;
  std::uint16_t white = 5000;
  std::uint16_t span = 0;
  EXPECT_EQ(Calibrate(white, black, span), kKeyEnter);

  EXPECT_EQ(trace_dots, 640);      // one light red dot per column
  EXPECT_EQ(marker_pixels, 640);   // 2560 Hz in light blue
  EXPECT_GT(text_light_blue, 50);  // "F.Black 1000 F.White 5000"
  EXPECT_EQ(text_white, 0);
  EXPECT_EQ(flags_during & 0x20, 0x20);  // Num Lock on for the keypad
  // Afterwards the rows are cleared and the stream stands one sample past
  // the end of a line.
  EXPECT_EQ(CountColour(15, 0, 479) + CountColour(12, 0, 479) + CountColour(9, 0, 479), 0);
  EXPECT_EQ(SamplesRead % 640, 1u);
}

TEST_F(CalibrationTest, SnapshotOfATraceAcrossTheRange) {
  // A picture-like line: a slow rise from black to white with a bright
  // stripe, as the screen shows a received chart.
  Feed([](std::uint64_t n) {
    const auto column = static_cast<int>(n % 640);
    if (column >= 400 && column < 440) return std::uint16_t{4700};
    return static_cast<std::uint16_t>(1100 + column * 5);
  });
  std::string path;
  feeder->SetObserver([&](std::uint64_t n) {
    if (n == 4 * 640 + 600) path = test::WriteTestPng(station.Frame(), "calibration_screen");
  });
  station.TypeKeyAt(feeder->TimeOfSample(5 * 640), kEnter);
  std::uint16_t black = 1200;
  std::uint16_t white = 4600;
  std::uint16_t span = 0;
  EXPECT_EQ(Calibrate(white, black, span), kKeyEnter);
  EXPECT_FALSE(path.empty());
}

TEST_F(CalibrationTest, ReferenceLinesAndMenuLine) {
  FeedConstant(3000);
  std::vector<int> colours;
  feeder->SetObserver([&](std::uint64_t n) {
    if (n != 4 * 640) return;
    colours = {Pixel(300, RowOn5000(1000)), Pixel(300, RowOn5000(5000)),
               Pixel(300, RowOn5000(3000)), Pixel(300, kMenuRow)};
  });
  station.TypeKeyAt(feeder->TimeOfSample(5 * 640), kEnter);
  std::uint16_t black = 1000;
  std::uint16_t white = 5000;
  std::uint16_t span = 0;
  Calibrate(white, black, span);
  // Black and white lines in white, the trace in light red, the menu rule
  // in white.
  EXPECT_EQ(colours, (std::vector<int>{15, 15, 12, 15}));
}

TEST_F(CalibrationTest, NoMarkerOnTheNarrowRange) {
  FeedConstant(2000);
  int light_blue_in_plot = -1;
  feeder->SetObserver([&](std::uint64_t n) {
    if (n == 4 * 640) light_blue_in_plot = CountColour(9, 0, 459);
  });
  station.TypeKeyAt(feeder->TimeOfSample(5 * 640), kEnter);
  std::uint16_t black = 1000;
  std::uint16_t white = 2000;
  std::uint16_t span = 0;
  Calibrate(white, black, span);
  EXPECT_EQ(light_blue_in_plot, 0);
}

TEST_F(CalibrationTest, AKeyDrawsTheFrequenciesInWhite) {
  FeedConstant(3000);
  int text_white = 0;
  feeder->SetObserver([&](std::uint64_t n) {
    if (n == 5 * 640) text_white = CountColour(15, kTextRow, kTextRow + 7);
  });
  TypeKeys({kPad7});
  station.TypeKeyAt(feeder->TimeOfSample(6 * 640), kEnter);
  std::uint16_t black = 1000;
  std::uint16_t white = 5000;
  std::uint16_t span = 0;
  Calibrate(white, black, span);
  EXPECT_GT(text_white, 50);
  EXPECT_EQ(black, 1050);
}

TEST_F(CalibrationTest, SpaceShiftsTheTraceBy50Samples) {
  FeedConstant(3000);
  station.TypeText(" ");
  TypeKeys({kEnter});
  std::uint16_t black = 1000;
  std::uint16_t white = 5000;
  std::uint16_t span = 0;
  Calibrate(white, black, span);
  EXPECT_EQ(SamplesRead % 640, 51u);
}

TEST_F(CalibrationTest, EscEndsItWhenTheSignalHasStopped) {
  Feed([](std::uint64_t n) -> std::optional<std::uint16_t> {
    if (n >= 3 * 640) return std::nullopt;
    return 3000;
  });
  const pc::MachineTime esc_at = feeder->TimeOfSample(10 * 640);
  station.TypeKeyAt(esc_at, kEsc);
  std::uint16_t black = 1000;
  std::uint16_t white = 5000;
  std::uint16_t span = 0;
  EXPECT_EQ(Calibrate(white, black, span), kKeyEsc);
  EXPECT_LT(station.machine().Now() - esc_at, pc::kNanosPerSecond);
  EXPECT_EQ(black, 1000);
  EXPECT_EQ(white, 5000);
}

}  // namespace
}  // namespace orvex
