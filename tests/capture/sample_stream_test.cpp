#include "capture/sample_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "capture/capture_state.h"
#include "capture/fake_edge_source.h"
#include "capture/receiver_hardware.h"
#include "capture/receiver_state.h"
#include "capture/tone_detector.h"
#include "platform/pc/machine.h"

namespace orvex {
namespace {

constexpr double kDefaultClock = 1193180;
constexpr std::uint16_t kVgaVisibleBottom = 479;

class SampleStreamTest : public ::testing::Test {
 protected:
  SampleStreamTest() { machine.SetVirtualTimeLimit(600 * pc::kNanosPerSecond); }
  void Start(double lpm, bool both_edges, double clock = kDefaultClock, std::uint8_t port = 1) {
    StartReceiver(clock, lpm, both_edges, 0, port, PixelsPerLine - 1, kVgaVisibleBottom);
  }
  // Puts periods into the ring as the handler would.
  void Store(std::uint16_t period) {
    TheSampleRing.entries[TheSampleRing.write_position / 2] = period;
    TheSampleRing.write_position = (TheSampleRing.write_position + 2) & 0x7FF;
    ++TheSampleRing.count;
  }
  pc::Machine machine{pc::TimeBase::kVirtual};
};

struct StepCase {
  double lpm;
  std::uint16_t whole;
  std::uint16_t fraction;
  std::uint16_t marker_one_edge;
  std::uint16_t marker_two_edges;
};

class StepTableTest : public SampleStreamTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepTableTest, SampleClockFromLineRate) {
  const StepCase c = GetParam();
  Start(c.lpm, false);
  EXPECT_EQ(TheResampler.step_whole, c.whole);
  EXPECT_EQ(TheResampler.step_fraction, c.fraction);
  EXPECT_EQ(TheResampler.current_step, c.whole);
  EXPECT_EQ(MarkerFrequency, c.marker_one_edge);
  StopReceiver();
  Start(c.lpm, true);
  EXPECT_EQ(MarkerFrequency, c.marker_two_edges);
  StopReceiver();
}

INSTANTIATE_TEST_SUITE_P(LineRates, StepTableTest,
                         ::testing::Values(StepCase{60, 1864, 88, 640, 320},
                                           StepCase{120, 932, 44, 1280, 640},
                                           StepCase{240, 466, 22, 2560, 1280}));

// The steps repeat every 256 samples with 22 long ones. The very first
// sample of a reception always has the whole step (the fraction starts at
// 0), so the count is 22 in every window from the second sample on.
TEST_F(SampleStreamTest, StepPatternOver256SamplesAt240Lpm) {
  Start(240, false);
  std::vector<std::uint16_t> steps;
  for (int i = 0; i < 1024; ++i) {
    const std::uint16_t step = TheResampler.current_step;
    ASSERT_TRUE(step == 466 || step == 467);
    steps.push_back(step);
    const std::uint16_t before = TheSampleRing.count;
    ResampleEdge(step);  // exactly one sample time falls in this period
    ASSERT_EQ(TheSampleRing.count, before + 1);
  }
  for (std::size_t first = 1; first + 256 <= steps.size(); ++first) {
    const auto long_steps =
        std::count(steps.begin() + static_cast<std::ptrdiff_t>(first),
                   steps.begin() + static_cast<std::ptrdiff_t>(first) + 256, 467);
    ASSERT_EQ(long_steps, 22) << "window from sample " << first;
  }
  EXPECT_EQ(std::count(steps.begin(), steps.begin() + 256, 467), 21);
  StopReceiver();
}

TEST_F(SampleStreamTest, LongPeriodFillsSeveralSamplesAndShortOnesNone) {
  Start(240, false);
  TheResampler.step_whole = 466;
  TheResampler.step_fraction = 0;
  TheResampler.current_step = 466;
  TheResampler.tick_accumulator = 400;
  ResampleEdge(600);
  ASSERT_EQ(TheSampleRing.count, 2);
  EXPECT_EQ(TheSampleRing.entries[0], 600);
  EXPECT_EQ(TheSampleRing.entries[1], 600);
  EXPECT_EQ(TheResampler.tick_accumulator, 68);
  ResampleEdge(300);
  EXPECT_EQ(TheSampleRing.count, 2);
  EXPECT_EQ(TheResampler.tick_accumulator, 368);
  ResampleEdge(300);
  ASSERT_EQ(TheSampleRing.count, 3);
  EXPECT_EQ(TheSampleRing.entries[2], 300);
  EXPECT_EQ(TheResampler.tick_accumulator, 202);
  StopReceiver();
}

struct ConversionCase {
  std::uint16_t period;
  bool both_edges;
  std::uint16_t hz;
};

class ConversionTest : public SampleStreamTest,
                       public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(ConversionTest, PeriodToFrequency) {
  const ConversionCase c = GetParam();
  Start(120, c.both_edges);
  Store(c.period);
  EXPECT_EQ(ReadFrequency(), c.hz);
  EXPECT_EQ(TheToneDetector.previous_frequency, c.hz);  // the tone detector was fed
  EXPECT_EQ(SamplesRead, 1u);
  EXPECT_TRUE(RingEmpty());
  StopReceiver();
}

INSTANTIATE_TEST_SUITE_P(
    Periods, ConversionTest,
    ::testing::Values(ConversionCase{500, false, 2380}, ConversionCase{500, true, 1190},
                      ConversionCase{18, false, 0}, ConversionCase{18, true, 0},
                      ConversionCase{19, false, 62631}, ConversionCase{19, true, 31315},
                      ConversionCase{0, false, 0}, ConversionCase{65535, false, 18}));

TEST_F(SampleStreamTest, InternalClockZeroUsesTheNominalTimerRate) {
  Start(120, false, 0);
  EXPECT_DOUBLE_EQ(TheReceiverConfig.TicksPerSample, 1193585.0 / 1280.0);
  StopReceiver();
}

TEST_F(SampleStreamTest, RingPositionsWrapAt2048Bytes) {
  Start(240, false);
  for (int i = 0; i < 1500; ++i) {
    Store(static_cast<std::uint16_t>(1000 + i % 7));
    EXPECT_EQ(ReadFrequency(), 1190000 / (1000 + i % 7));
  }
  EXPECT_EQ(TheSampleRing.read_position, (1500 * 2) & 0x7FF);
  EXPECT_EQ(TheSampleRing.write_position, TheSampleRing.read_position);
  StopReceiver();
}

TEST_F(SampleStreamTest, CalibrationGeometryFromTheVisibleBottom) {
  Start(120, false);
  EXPECT_EQ(TheCalibrationGeometry.baseline_row, 459);
  EXPECT_EQ(TheCalibrationGeometry.text_row, 461);
  EXPECT_EQ(TheCalibrationGeometry.menu_row, 469);
  EXPECT_EQ(TheCalibrationGeometry.plot_height, 454);
  EXPECT_EQ(TheCalibrationGeometry.top_margin, 5);
  StopReceiver();
  const CalibrationGeometry ega = CalibrationGeometryFor(349);
  EXPECT_EQ(ega.baseline_row, 329);
  EXPECT_EQ(ega.text_row, 331);
  EXPECT_EQ(ega.menu_row, 339);
}

// A clean tone on DSR reads back through the interrupt, the timer and the
// resampler. The conversion constant is 0.27% below the timer's rate, and a
// single period is quantised to whole ticks, so a line's mean is within
// 0.5% and each sample within a tick of the true period, or two for the
// period across the timer's reload (65535 values read as 16-bit
// differences), once every 55 ms.
struct ToneCase {
  double hz;
  bool both_edges;
  double lpm;
};

class CleanToneTest : public SampleStreamTest, public ::testing::WithParamInterface<ToneCase> {};

TEST_P(CleanToneTest, ReadsBackWithinHalfAPercent) {
  const ToneCase c = GetParam();
  testing::FakeEdgeSource tone(machine, 1, c.hz);
  Start(c.lpm, c.both_edges);
  for (int i = 0; i < PixelsPerLine; ++i)
    ReadFrequency();  // settle
  const double constant = c.both_edges ? 595000 : 1190000;
  const double period_ticks = 1193182.0 / c.hz / (c.both_edges ? 2 : 1);
  double sum = 0;
  for (int i = 0; i < PixelsPerLine; ++i) {
    const std::uint16_t f = ReadFrequency();
    sum += f;
    EXPECT_GE(f, std::floor(constant / (period_ticks + 2)));
    EXPECT_LE(f, std::ceil(constant / (period_ticks - 1)));
  }
  EXPECT_NEAR(sum / PixelsPerLine, c.hz, c.hz * 0.005);
  StopReceiver();
}

INSTANTIATE_TEST_SUITE_P(Tones, CleanToneTest,
                         ::testing::Values(ToneCase{1500, false, 120}, ToneCase{1500, true, 120},
                                           ToneCase{2300, false, 240}, ToneCase{2300, true, 240},
                                           ToneCase{1200, true, 60}, ToneCase{2400, false, 120}));

TEST_F(SampleStreamTest, ALineTakesItsTimeOfSignal) {
  testing::FakeEdgeSource tone(machine, 1, 1900);
  Start(120, false);
  // The first edge is timed against the count of the last reception.
  for (int i = 0; i < PixelsPerLine; ++i)
    ReadFrequency();
  const pc::MachineTime start = machine.Now();
  for (int i = 0; i < 10 * PixelsPerLine; ++i)
    ReadFrequency();
  // Ten lines at 120 lines a minute: 5 s of the timer's 1193182 Hz.
  const double seconds = static_cast<double>(machine.Now() - start) / pc::kNanosPerSecond;
  EXPECT_NEAR(seconds, 5.0 * 1193180 / 1193182, 0.002);
  StopReceiver();
}

}  // namespace
}  // namespace orvex
