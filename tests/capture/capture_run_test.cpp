#include "capture/capture_run.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "capture/capture_state.h"
#include "capture/keyboard_hook.h"
#include "capture/sample_stream.h"
#include "capture/signal_watch.h"
#include "platform/pc/bios_keyboard.h"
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

using pc::kNanosPerSecond;
using test::RingFeeder;

constexpr double kSamplesPerSecond = 2560;  // 240 lines per minute
constexpr std::uint16_t kSplitOff = 1023;

// The middle of grey level `level` between 1000 and 5000 Hz; 15 above white.
std::uint16_t LevelHz(int level) {
  return static_cast<std::uint16_t>(level >= 15 ? 5200 : 1000 + (2 * level + 1) * 4000 / 30);
}

struct RunSettings {
  double compression = 1;
  bool right_to_left = false;
  bool down_to_up = false;
  bool stop_tone = false;
};

// A station with the screen open and the receiver parameters of a capture
// that starts at once (no start tone, no phasing): 240 lines per minute,
// black 1000 Hz, white 5000 Hz.
class CaptureRunTest : public testing::Test {
 protected:
  void Build(vga::CardKind card, const RunSettings& settings) {
    test::StationConfig config;
    config.card = card;
    station_ = std::make_unique<test::HeadlessStation>(config);
    ASSERT_EQ(OpenScreenImage(), 0);
    ReceiverParams& p = TheReceiverParams;
    p.LinesPerMinute = 240;
    p.ClockFrequency = 1193180;
    p.BothEdges = false;
    p.ComPort = 1;
    p.CompressionFactor = settings.compression;
    p.RightToLeft = settings.right_to_left;
    p.DownToUp = settings.down_to_up;
    p.StartToneEnabled = false;
    p.PhasingEnabled = false;
    p.StopToneEnabled = settings.stop_tone;
    p.StopToneHz = 450;
    p.BlackFrequency = 1000;
    p.WhiteFrequency = 5000;
    p.FrequencySpan = 4000;
    SetSplitLine(kSplitOff);
    bios_keyboard_vector_ = pc::GetIntVec(pc::kKeyboardVector);
    bios_mask_ = pc::inb(0x21);
  }
  void Build(const RunSettings& settings = {}) { Build(vga::CardKind::kVga, settings); }
  void TearDown() override { SetSourceEndedProbe(nullptr, nullptr); }

  // A signal of one level per received line.
  void FeedLines(std::function<int(std::uint64_t line)> level_of_line) {
    feeder_ = std::make_unique<RingFeeder>(
        station_->machine(), kSamplesPerSecond,
        [f = std::move(level_of_line)](std::uint64_t n) { return LevelHz(f(n / PixelsPerLine)); });
  }
  // A key pressed half-way through received line `line` (0 = the first),
  // which the capture sees at the end of that line.
  void KeyInLine(double line, pc::PcKey key) {
    station_->TypeKeyAt(feeder_->TimeOfSample((line + 0.5) * PixelsPerLine), key);
  }
  std::uint8_t RunCapture() { return Capture(pan_x_, CaptureAspect); }
  int Pixel(int x, int y) const { return station_->PagePixel(x, y); }
  void ExpectHardwareGivenBack() {
    EXPECT_EQ(pc::GetIntVec(pc::kKeyboardVector), bios_keyboard_vector_);
    EXPECT_EQ(pc::inb(0x21), bios_mask_);
    EXPECT_EQ(station_->card().crtc().LineCompare(), SplitLine);
  }

  std::unique_ptr<test::HeadlessStation> station_;
  std::unique_ptr<RingFeeder> feeder_;
  std::uint16_t pan_x_ = 0xFFFF;
  pc::InterruptHandler bios_keyboard_vector_;
  std::uint8_t bios_mask_ = 0;
};

TEST(KeyboardHook, RecordsPlainScanCodesAndKeepsThemFromTheBios) {
  test::HeadlessStation station;
  const pc::InterruptHandler bios = pc::GetIntVec(pc::kKeyboardVector);
  InstallKeyboardHook();
  EXPECT_NE(pc::GetIntVec(pc::kKeyboardVector), bios);
  // The grey Left arrow comes with the 0xE0 prefix; press and release.
  station.TypeKey(pc::keys::kLeft);
  station.machine().IdleUntil(station.machine().Now() + 100 * pc::kNanosPerMilli);
  EXPECT_EQ(TheKeyboardHook.key_flag, 1);
  EXPECT_EQ(TheKeyboardHook.scan_code, kScanLeft);
  EXPECT_FALSE(KeyPressed());
  EXPECT_EQ(TakeCapturedKey(), kScanLeft);
  EXPECT_EQ(TheKeyboardHook.key_flag, 0);
  // A later key overwrites an unread one.
  station.TypeKey(pc::keys::kR);
  station.TypeKey(pc::keys::kEsc);
  station.machine().IdleUntil(station.machine().Now() + 100 * pc::kNanosPerMilli);
  EXPECT_EQ(TakeCapturedKey(), kScanEsc);
  RemoveKeyboardHook();
  EXPECT_EQ(pc::GetIntVec(pc::kKeyboardVector), bios);
  EXPECT_EQ(TheKeyboardHook.key_flag, 0);
  EXPECT_EQ(TheKeyboardHook.scan_code, 0);
  // With the BIOS handler back, keys reach the buffer again.
  station.TypeText("x");
  station.machine().IdleUntil(station.machine().Now() + 100 * pc::kNanosPerMilli);
  EXPECT_TRUE(KeyPressed());
}

TEST(RowIncrementFor, ScreenAspectOverCompression) {
  EXPECT_EQ(RowIncrementFor(0.75, 1), 192);
  EXPECT_EQ(RowIncrementFor(0.75, 4.0 / 3), 144);
  EXPECT_EQ(RowIncrementFor(0.75, 12.0 / 5), 80);
  EXPECT_EQ(RowIncrementFor(0.546, 1), 140);
  EXPECT_EQ(RowIncrementFor(0.546, 4.0 / 3), 105);
  EXPECT_EQ(RowIncrementFor(0.546, 12.0 / 5), 58);
  EXPECT_EQ(RowIncrementFor(0.75, 0), 192);  // settings never derived
}

// Which received lines open a row and which are averaged into the row above.
struct AccumulatorCase {
  const char* name;
  vga::CardKind card;
  double compression;
  std::vector<int> line_levels;  // the run ends with the last one
  std::vector<int> row_levels;   // rows 10, 11, ... afterwards
};

class RowAccumulatorTable : public CaptureRunTest,
                            public testing::WithParamInterface<AccumulatorCase> {};

TEST_P(RowAccumulatorTable, OpensOrBlendsEachLine) {
  const AccumulatorCase& c = GetParam();
  Build(c.card, RunSettings{c.compression});
  FeedLines(
      [&](std::uint64_t line) { return line < c.line_levels.size() ? c.line_levels[line] : 0; });
  KeyInLine(static_cast<double>(c.line_levels.size()) - 1.0, pc::keys::kEnter);
  EXPECT_EQ(RunCapture(), kKeyEnter);
  EXPECT_EQ(ImageLines, c.row_levels.size());
  for (std::size_t i = 0; i < c.row_levels.size(); ++i) {
    EXPECT_EQ(Pixel(320, static_cast<int>(10 + i)), c.row_levels[i]) << "row " << 10 + i;
  }
  EXPECT_EQ(Pixel(320, static_cast<int>(10 + c.row_levels.size())), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RowAccumulatorTable,
    testing::Values(
        // 192: 448, 384, 320, 256 (blended), ...: rows 1, 2, 3, -, 4, 5, 6, -.
        AccumulatorCase{"Vga1To1",
                        vga::CardKind::kVga,
                        1,
                        {2, 4, 6, 8, 10, 12, 14, 1},
                        {2, 4, (8 + 6 + 1) / 2, 10, 12, (1 + 14 + 1) / 2}},
        // 144: three rows for every four lines.
        AccumulatorCase{"Vga3To4",
                        vga::CardKind::kVga,
                        4.0 / 3,
                        {2, 4, 6, 8, 10, 12},
                        {2, (6 + 4 + 1) / 2, (10 + 8 + 1) / 2, 12}},
        // 58: line 1 opens (314), lines 2 to 4 are blended (116, 174, 232),
        // line 5 opens the next row (290).
        AccumulatorCase{"Ega5To12", vga::CardKind::kEga, 12.0 / 5, {0, 15, 15, 15, 9}, {14, 9}}),
    [](const testing::TestParamInfo<AccumulatorCase>& param_info) {
      return param_info.param.name;
    });

// Samples 0..319 of every line at level 3, 320..639 at level 12.
int HalfAndHalf(std::uint64_t n) {
  return n % PixelsPerLine < 320 ? 3 : 12;
}

TEST_F(CaptureRunTest, RightToLeftDrawsTheLineFromColumn639) {
  Build(RunSettings{1, true});
  feeder_ = std::make_unique<RingFeeder>(station_->machine(), kSamplesPerSecond,
                                         [](std::uint64_t n) { return LevelHz(HalfAndHalf(n)); });
  KeyInLine(1, pc::keys::kEnter);
  EXPECT_EQ(RunCapture(), kKeyEnter);
  // Each pixel shows the sample read at the previous step: column 639 the
  // last sample of the line before (nothing yet in the first row), 638 the
  // line's first sample, 0 its next to last.
  EXPECT_EQ(Pixel(639, 10), 0);
  EXPECT_EQ(Pixel(638, 10), 3);
  EXPECT_EQ(Pixel(319, 10), 3);
  EXPECT_EQ(Pixel(318, 10), 12);
  EXPECT_EQ(Pixel(0, 10), 12);
  EXPECT_EQ(Pixel(639, 11), 12);
}

TEST_F(CaptureRunTest, LeftToRightDrawsTheLineFromColumn0) {
  Build();
  feeder_ = std::make_unique<RingFeeder>(station_->machine(), kSamplesPerSecond,
                                         [](std::uint64_t n) { return LevelHz(HalfAndHalf(n)); });
  KeyInLine(1, pc::keys::kEnter);
  EXPECT_EQ(RunCapture(), kKeyEnter);
  EXPECT_EQ(Pixel(0, 10), 0);
  EXPECT_EQ(Pixel(1, 10), 3);
  EXPECT_EQ(Pixel(320, 10), 3);
  EXPECT_EQ(Pixel(321, 10), 12);
  EXPECT_EQ(Pixel(0, 11), 12);
}

TEST_F(CaptureRunTest, DownToUpFillsThePageFromRow799AndScrollsUpOnceAboveTheOrigin) {
  Build(RunSettings{1, false, true});
  FeedLines([](std::uint64_t line) { return line % 2 == 0 ? 6 : 8; });
  std::uint16_t start_at_line_600 = 0;
  feeder_->SetObserver([&](std::uint64_t n) {
    if (n == 600 * 640) start_at_line_600 = station_->card().crtc().StartAddress();
  });
  EXPECT_EQ(RunCapture(), 0);  // the page filled
  EXPECT_EQ(ImageLines, 789);
  EXPECT_EQ(feeder_->delivered() / PixelsPerLine, 1051u);  // the 789th row opens at line 1051
  EXPECT_EQ(Pixel(320, 799), 6);
  EXPECT_NE(Pixel(320, 11), 0);
  EXPECT_EQ(Pixel(320, 10), 0);
  // 450 rows (799 down to 350) leave the origin at MaxOriginY; rows 319 to
  // 11 move it up one each.
  EXPECT_EQ(start_at_line_600, MaxOriginY * 80);
  EXPECT_EQ(station_->card().crtc().StartAddress(), (MaxOriginY - 309) * 80);
  ExpectHardwareGivenBack();
}

TEST_F(CaptureRunTest, TheMenuAppearsAtThePassAfterRow17) {
  Build();
  FeedLines([](std::uint64_t) { return 7; });
  int menu_in_line_22 = -1;
  int menu_in_line_23 = -1;
  feeder_->SetObserver([&](std::uint64_t n) {
    // Lines 21 and 22 open rows 16 and 17; the pass of line 23 draws it.
    if (n == 21 * 640 + 320) menu_in_line_22 = Pixel(0, 0);
    if (n == 22 * 640 + 320) menu_in_line_23 = Pixel(0, 0);
  });
  KeyInLine(24, pc::keys::kEnter);
  EXPECT_EQ(RunCapture(), kKeyEnter);
  EXPECT_EQ(menu_in_line_22, 0);
  EXPECT_EQ(menu_in_line_23, 15);  // the white rule of the key menu
  ExpectHardwareGivenBack();
}

TEST_F(CaptureRunTest, F10OnlyBringsTheMenuBackOnceItHasBeenShown) {
  Build();
  FeedLines([](std::uint64_t) { return 7; });
  std::vector<std::uint16_t> split;
  feeder_->SetObserver([&](std::uint64_t n) {
    if (n % 640 == 320) split.push_back(station_->card().crtc().LineCompare());
  });
  KeyInLine(4, pc::keys::kF10);    // before the menu: nothing
  KeyInLine(30, pc::keys::kLeft);  // panning hides the menu
  KeyInLine(32, pc::keys::kF10);   // and F10 shows it again
  KeyInLine(34, pc::keys::kEnter);
  EXPECT_EQ(RunCapture(), kKeyEnter);
  ASSERT_GE(split.size(), 34u);
  EXPECT_EQ(split[6], kSplitOff);
  EXPECT_EQ(split[25], SplitLine);
  EXPECT_EQ(split[31], kSplitOff);
  EXPECT_EQ(split[33], SplitLine);
  EXPECT_EQ(pan_x_, 8);
}

struct PanCase {
  std::uint16_t from;
  PanKey key;
  std::uint16_t to;
};

class PanTable : public testing::TestWithParam<PanCase> {};

TEST_P(PanTable, EightStepsWithinTheLimits) {
  test::HeadlessStation station;
  ASSERT_EQ(OpenScreenImage(), 0);
  CapturePan pan{GetParam().from, 100, 639};
  PanByKey(GetParam().key, pan);
  EXPECT_EQ(pan.PanX, GetParam().to);
  // The display follows: 640 pixels on is the start of the next row.
  EXPECT_EQ(station.card().crtc().StartAddress(), 100 * 80 + pan.PanX / 8);
  EXPECT_EQ(station.card().crtc().LineCompare(), kSplitOff);
}

INSTANTIATE_TEST_SUITE_P(Cases, PanTable,
                         testing::Values(PanCase{636, PanKey::kLeft, 640},
                                         PanCase{3, PanKey::kRight, 0},
                                         PanCase{0, PanKey::kLeft, 8},
                                         PanCase{640, PanKey::kRight, 632}));

// Arrow keys are taken only when no sample waits in the ring: samples that
// arrive in bursts are still waiting at the end of every line.
class PanWhileSamplesWait : public CaptureRunTest,
                            public testing::WithParamInterface<std::pair<unsigned, int>> {};

TEST_P(PanWhileSamplesWait, DropsArrowKeys) {
  Build();
  FeedLines([](std::uint64_t) { return 7; });
  feeder_->SetBurst(GetParam().first);
  KeyInLine(9, pc::keys::kLeft);
  KeyInLine(14, pc::keys::kEnter);
  EXPECT_EQ(RunCapture(), kKeyEnter);
  EXPECT_EQ(pan_x_, GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Bursts, PanWhileSamplesWait,
                         testing::Values(std::pair<unsigned, int>{1, 8},
                                         std::pair<unsigned, int>{700, 0}));

TEST_F(CaptureRunTest, RedoRestartsAtRow11AndCountsAgain) {
  Build();
  FeedLines([](std::uint64_t line) { return line < 10 ? 5 : 10; });
  KeyInLine(9, pc::keys::kR);       // 10 lines: rows 10 to 17 at level 5
  KeyInLine(13, pc::keys::kEnter);  // 4 more lines: rows 11, (11), 12, 13
  EXPECT_EQ(RunCapture(), kKeyEnter);
  EXPECT_EQ(ImageLines, 3);
  EXPECT_EQ(Pixel(320, 10), 5);
  EXPECT_EQ(Pixel(320, 11), 10);
  EXPECT_EQ(Pixel(320, 12), 10);
  EXPECT_EQ(Pixel(320, 13), 10);
  EXPECT_EQ(Pixel(320, 14), 5);
  EXPECT_EQ(Pixel(320, 17), 5);
}

TEST_F(CaptureRunTest, TheStopToneEndsTheRunAtTheEndOfItsLine) {
  Build(RunSettings{1, false, false, true});
  // The stop tone (450 Hz, step 90) in step with the detector from line 12.
  test::ToneReference reference(90);
  int f = 3000;
  feeder_ =
      std::make_unique<RingFeeder>(station_->machine(), kSamplesPerSecond, [&](std::uint64_t n) {
        const int sign = reference.Next();
        if (n < 12 * 640) return LevelHz(8);
        f += sign * 20;
        return static_cast<std::uint16_t>(f);
      });
  EXPECT_EQ(RunCapture(), 0);
  EXPECT_EQ(feeder_->delivered() / 640, 13u);  // nothing read after line 13
  EXPECT_EQ(ImageLines, 13 - 3);
  ExpectHardwareGivenBack();
}

TEST_F(CaptureRunTest, EscDuringTheRunKeepsTheLinesDrawn) {
  Build();
  FeedLines([](std::uint64_t) { return 9; });
  KeyInLine(4, pc::keys::kEsc);
  EXPECT_EQ(RunCapture(), kKeyEsc);
  EXPECT_EQ(ImageLines, 4);
  EXPECT_EQ(Pixel(320, 13), 9);
  EXPECT_FALSE(KeyPressed());  // the run's keys never reached the BIOS
  ExpectHardwareGivenBack();
}

TEST_F(CaptureRunTest, EscDuringTheStartWaitDrawsNothing) {
  Build();
  TheReceiverParams.StartToneEnabled = true;
  TheReceiverParams.StartToneHz = 300;
  FeedLines([](std::uint64_t) { return 9; });
  KeyInLine(4, pc::keys::kEsc);
  EXPECT_EQ(RunCapture(), kKeyEsc);
  EXPECT_EQ(ImageLines, 0);
  EXPECT_EQ(Pixel(320, 10), 0);
  EXPECT_EQ(pan_x_, 0);
  ExpectHardwareGivenBack();
}

// What a watcher beside the capture sees of how far it came.
TEST_F(CaptureRunTest, TheStageSaysHowFarTheCaptureCame) {
  Build();
  EXPECT_EQ(CurrentCaptureStage(), CaptureStage::kNone);
  TheReceiverParams.StartToneEnabled = true;
  TheReceiverParams.StartToneHz = 300;
  FeedLines([](std::uint64_t) { return 9; });
  KeyInLine(4, pc::keys::kEsc);
  EXPECT_EQ(RunCapture(), kKeyEsc);
  EXPECT_EQ(CurrentCaptureStage(), CaptureStage::kStartTone);

  TheReceiverParams.StartToneEnabled = false;
  KeyInLine(8, pc::keys::kEsc);
  EXPECT_EQ(RunCapture(), kKeyEsc);
  EXPECT_EQ(CurrentCaptureStage(), CaptureStage::kReceiving);
}

// The signal stops half-way through line 6 (the cable is pulled, the
// recording runs out).
std::optional<std::uint16_t> FiveAndAHalfLines(std::uint64_t n) {
  if (n >= 5 * 640 + 320) return std::nullopt;
  return LevelHz(9);
}

TEST_F(CaptureRunTest, ALostSignalStillEndsOnEscWithinASecond) {
  Build();
  feeder_ =
      std::make_unique<RingFeeder>(station_->machine(), kSamplesPerSecond, &FiveAndAHalfLines);
  const pc::MachineTime esc_at = feeder_->TimeOfSample(20 * 640);
  station_->TypeKeyAt(esc_at, pc::keys::kEsc);
  EXPECT_EQ(RunCapture(), kKeyEsc);
  EXPECT_LT(station_->machine().Now() - esc_at, kNanosPerSecond);
  EXPECT_EQ(LastReceptionEnd(), ReceptionEnd::kOperatorKey);
  EXPECT_EQ(Pixel(320, 13), 9);  // the lines drawn stay
  ExpectHardwareGivenBack();
}

TEST_F(CaptureRunTest, ASourceThatEndsEndsTheRunLikeEnterKeepingWhatCame) {
  Build();
  feeder_ =
      std::make_unique<RingFeeder>(station_->machine(), kSamplesPerSecond, &FiveAndAHalfLines);
  SetSourceEndedProbe([](void* f) { return static_cast<RingFeeder*>(f)->ended(); }, feeder_.get());
  EXPECT_EQ(RunCapture(), kKeyEnter);
  EXPECT_EQ(LastReceptionEnd(), ReceptionEnd::kSourceEnded);
  // Lines 1 to 5 opened rows 10 to 13; line 6 opened row 14 and stopped
  // half-way: what came is there, the rest of the row untouched.
  EXPECT_EQ(ImageLines, 5);
  EXPECT_EQ(Pixel(100, 14), 9);
  EXPECT_EQ(Pixel(600, 14), 0);
  ExpectHardwareGivenBack();
}

}  // namespace
}  // namespace orvex
