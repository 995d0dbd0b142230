/*
 * Runs the waits before a picture on a simulated station: first the start tone, then the phasing
 * lines, then the skip to the picture's first sample. A RingFeeder supplies samples at the line
 * rate from a function of the sample number, and keys are typed at set machine times, so the tests
 * can count exactly how many samples a wait took. The pulse recognition is also tested alone, by
 * calling PhasingStep without a station. Receiver parameters, MidFrequency and both detectors are
 * globals, which the tests set before they start a wait.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "capture/capture_run.h"
#include "capture/capture_state.h"
#include "capture/grey_level.h"
#include "capture/phasing_detector.h"
#include "capture/receiver_hardware.h"
#include "capture/receiver_state.h"
#include "capture/sample_stream.h"
#include "capture/signal_wait.h"
#include "capture/signal_watch.h"
#include "capture/start_wait.h"
#include "capture/tone_detector.h"
#include "capture/tone_wait.h"
#include "platform/pc/scan_codes.h"
#include "ring_feeder.h"
#include "screen/display_driver.h"
#include "screen/key_read.h"
#include "screen/screen_state.h"
#include "settings/settings_state.h"
#include "support/headless_station.h"

namespace orvex {
namespace {

using pc::kNanosPerMilli;
using pc::kNanosPerSecond;
using test::InStepTone;
using test::RingFeeder;

constexpr double kSamplesPerSecond240 = 2560;  // 640 samples a line at 240 lines per minute
// 300 * 48 / 240 = 60: the phase gains 60 a sample and the reference changes sign each time it
// passes 255.
constexpr std::uint16_t kStep300HzAt240 = 60;

// A station with the screen open and a receiver started at 240 lines per
// minute, one edge per cycle, COM1.
class ReceiverTest : public testing::Test {
 protected:
  // The detector is global and InitToneDetector does not clear its previous frequency, so it is
  // replaced here to keep one test from leaking into the next.
  void SetUp() override {
    ASSERT_EQ(OpenScreenImage(), 0);
    TheToneDetector = ToneDetector{};
    StartReceiver(1193180, 240, false, TheReceiverParams.PhasingColour, 1, 639, 479);
  }
  // The probe may still point at a feeder that was local to the test body and is gone by now, so
  // it must be cleared here.
  void TearDown() override {
    StopReceiver();
    UnwatchSignal();
    SetSourceEndedProbe(nullptr, nullptr);
  }

  // Built before SetUp and destroyed after TearDown, so the machine is still there when the
  // receiver is stopped.
  test::HeadlessStation station;
};

using WaitForToneTest = ReceiverTest;

// A result of 0 means the tone was heard; otherwise the wait returns the key that ended it. The
// sum is back at 0 afterwards although the line agreed with the reference.
TEST_F(WaitForToneTest, HearsALineThatRisesAndFallsInStepWithTheReference) {
  InitToneDetector(300);
  ASSERT_EQ(TheToneDetector.step, kStep300HzAt240);
  InStepTone tone(kStep300HzAt240, 2000);
  RingFeeder feeder(station.machine(), kSamplesPerSecond240,
                    [&](std::uint64_t) { return tone.Next(); });
  EXPECT_EQ(WaitForTone({kKeyEsc}), 0);
  EXPECT_EQ(SamplesRead, 640u);  // heard in the first line
  EXPECT_EQ(TheToneDetector.ToneSum, 0);
}

TEST_F(WaitForToneTest, NeverHearsAConstantFrequency) {
  InitToneDetector(300);
  RingFeeder feeder(station.machine(), kSamplesPerSecond240,
                    [](std::uint64_t) { return std::uint16_t{3000}; });
  // A constant counts as falling at every sample: a line sums to the
  // imbalance of the reference's signs only.
  for (int line = 0; line < 40; ++line) {
    for (int i = 0; i < PixelsPerLine; ++i)
      ReadFrequency();
    EXPECT_LE(std::abs(TheToneDetector.ToneSum), 8) << "line " << line;
    EXPECT_FALSE(ToneLineCheck());
  }
  // The forty lines above already took ten seconds of machine time (640 / 2560 s each), so the key
  // is timed from now and not from the start.
  station.TypeKeyAt(station.machine().Now() + 2 * kNanosPerSecond, pc::keys::kEsc);
  EXPECT_EQ(WaitForTone({kKeyEnter, kKeyEsc}), kKeyEsc);
}

TEST_F(WaitForToneTest, ForgetsKeysOutsideTheSetAndUpperCasesLetters) {
  InitToneDetector(300);
  RingFeeder feeder(station.machine(), kSamplesPerSecond240,
                    [](std::uint64_t) { return std::uint16_t{3000}; });
  // The "x" is taken from the keyboard and dropped, so it neither ends the wait nor is left for
  // the next reader; the "s" matches 'S' in the set.
  station.TypeText("xs");
  EXPECT_EQ(WaitForTone({'S', kKeyEsc}), 'S');
  EXPECT_FALSE(KeyPressed());
}

TEST_F(WaitForToneTest, AStoppedSignalStillEndsOnEscWithinASecond) {
  WatchSignal(KeyWatch::kBiosKeyboard);
  InitToneDetector(300);
  // The samples end after about 0.4 s, inside the second line, so the wait is left in the middle
  // of a line, where no line end comes at which to look at the keys.
  RingFeeder feeder(station.machine(), kSamplesPerSecond240,
                    [](std::uint64_t n) -> std::optional<std::uint16_t> {
                      if (n >= 1000) return std::nullopt;  // the cable is pulled
                      return 3000;
                    });
  const pc::MachineTime esc_at = 3 * kNanosPerSecond;
  station.TypeKeyAt(esc_at, pc::keys::kEsc);
  EXPECT_EQ(WaitForTone({kKeyEnter, kKeyEsc}), kKeyEsc);
  EXPECT_TRUE(ReceptionStopped());
  EXPECT_EQ(LastReceptionEnd(), ReceptionEnd::kOperatorKey);
  EXPECT_LT(station.machine().Now() - esc_at, kNanosPerSecond);
}

TEST_F(WaitForToneTest, ASourceThatEndsGivesUpWithoutAKey) {
  WatchSignal(KeyWatch::kBiosKeyboard);
  InitToneDetector(300);
  RingFeeder feeder(station.machine(), kSamplesPerSecond240,
                    [](std::uint64_t n) -> std::optional<std::uint16_t> {
                      if (n >= 1000) return std::nullopt;
                      return 3000;
                    });
  SetSourceEndedProbe([](void* f) { return static_cast<RingFeeder*>(f)->ended(); }, &feeder);
  // Nobody typed a key: the end of the source is returned as Esc, so a caller aborts in the same
  // way. Only LastReceptionEnd tells the two apart.
  EXPECT_EQ(WaitForTone({kKeyEnter, kKeyEsc}), kKeyEsc);
  EXPECT_EQ(LastReceptionEnd(), ReceptionEnd::kSourceEnded);
}

// Phasing: a short pulse of the phasing colour, then a long stretch of the
// other colour.
struct PhasingCase {
  const char* name;
  // 0 looks for black pulses, 1 for white ones, and 2 turns the recognition off.
  std::uint16_t phasing_colour;
  // Pulse and stretch are lengths in samples; together they make one line.
  std::uint16_t pulse;
  std::uint16_t stretch;
  std::uint16_t pulse_hz;
  std::uint16_t stretch_hz;
  int recognised_at;  // sample number, -1 for never (within four lines)
};

class PhasingTable : public testing::TestWithParam<PhasingCase> {};

// The length of a stretch is known only when it ends, so a line is recognised one sample into the
// following pulse: with 20 + 620 samples that is sample 640, counted from 0.
TEST_P(PhasingTable, RecognisesAtTheFirstSampleOfTheNextPulse) {
  const PhasingCase& c = GetParam();
  // The border between black and white: 1500 Hz falls on the black side, 4500 Hz on the white
  // side.
  MidFrequency = 3000;
  ResetPhasingDetector(c.phasing_colour);
  const int line = c.pulse + c.stretch;
  int recognised_at = -1;
  for (int n = 0; n < 4 * line && recognised_at < 0; ++n) {
    const bool in_pulse = n % line < c.pulse;
    if (PhasingStep(in_pulse ? c.pulse_hz : c.stretch_hz)) recognised_at = n;
  }
  EXPECT_EQ(recognised_at, c.recognised_at);
}

// A line counts when pulse + stretch is more than 600 and stretch div pulse is more than 18.
// Black32 just passes, as 608 div 32 = 19; a stretch of 581 after a pulse of 20 gives 601 and is
// recognised at sample 601.
INSTANTIATE_TEST_SUITE_P(Cases, PhasingTable,
                         testing::Values(
                             // 20 + 620: 640 > 600 and 620 div 20 = 31 > 18.
                             PhasingCase{"Black20", 0, 20, 620, 1500, 4500, 640},
                             // 607 div 33 = 18: not long enough against the pulse.
                             PhasingCase{"Black33", 0, 33, 607, 1500, 4500, -1},
                             PhasingCase{"Black32", 0, 32, 608, 1500, 4500, 640},
                             // 20 + 580 = 600 is not more than 600.
                             PhasingCase{"ShortLine", 0, 20, 580, 1500, 4500, -1},
                             PhasingCase{"ShortLineJustLongEnough", 0, 20, 581, 1500, 4500, 601},
                             PhasingCase{"White20", 1, 20, 620, 4500, 1500, 640},
                             // The mid frequency itself counts as black.
                             PhasingCase{"WhitePulseOverMidStretch", 1, 20, 620, 3001, 3000, 640},
                             PhasingCase{"Disabled", 2, 20, 620, 1500, 4500, -1}),
                         [](const testing::TestParamInfo<PhasingCase>& param_info) {
                           return param_info.param.name;
                         });

TEST(PhasingStep, AStretchBeforeAnyPulseIsNotRecognised) {
  // The reception starts in the middle of a stretch: when it ends no pulse
  // has been seen, which is no phasing line (and no division by zero).
  MidFrequency = 3000;
  ResetPhasingDetector(0);
  int first = -1;
  for (int n = 0; n < 3 * 640 && first < 0; ++n) {
    // The first pulse begins at sample 340, after a partial stretch with no pulse before it. The
    // first full pulse and stretch end at 340 + 640 = 980.
    const int pos = (n + 300) % 640;  // starts 300 samples into a line
    if (PhasingStep(pos < 20 ? 1500 : 4500)) first = n;
  }
  EXPECT_EQ(first, 340 + 640);  // the second pulse, not the first
}

using WaitForStartTest = ReceiverTest;

// One in-step start-tone line, then black-pulse phasing lines; sample 14082
// is marked (1400 Hz, still black).
std::uint16_t StartThenPhasing(InStepTone& tone, std::uint64_t n) {
  // The tone generator keeps its own state, so it must be called once for each sample, in order.
  if (n < 640) return tone.Next();
  // 1281 samples up to the recognition and 12801 skipped use up numbers 0 to 14081, so 14082 is
  // the next one read. It lies at position 2 of its line, inside the black pulse.
  if (n == 14082) return 1400;
  return (n - 640) % 640 < 20 ? 1500 : 4500;
}

TEST_F(WaitForStartTest, SkipsExactly12801SamplesAfterRecognition) {
  TheReceiverParams.StartToneEnabled = true;
  TheReceiverParams.StartToneHz = 300;
  TheReceiverParams.PhasingEnabled = true;
  TheReceiverParams.PhasingColour = 0;
  TheReceiverParams.StopToneEnabled = true;
  TheReceiverParams.StopToneHz = 450;
  MidFrequency = 3000;
  ResetPhasingDetector(0);
  InStepTone tone(kStep300HzAt240, 2000);
  RingFeeder feeder(station.machine(), kSamplesPerSecond240,
                    [&](std::uint64_t n) { return StartThenPhasing(tone, n); });
  EXPECT_EQ(WaitForStart(), 0);
  // Tone heard after line 1, phasing recognised at the second pulse (sample
  // 1280), then 12801 discarded: the capture's first sample is the second
  // after the start of the pulse twenty lines later.
  EXPECT_EQ(SamplesRead, 1281u + 12801u);
  EXPECT_EQ(ReadFrequency(), 1400);
  // The detector is set up again for the stop tone before the wait returns: 450 * 48 / 240 = 90.
  EXPECT_EQ(TheToneDetector.step, 90);  // the stop tone's step at 240 lines per minute
  EXPECT_EQ(station.card().crtc().LineCompare(), 1023);
}

TEST_F(WaitForStartTest, EnterDuringTheStartToneWaitSkipsPhasingToo) {
  TheReceiverParams.StartToneEnabled = true;
  TheReceiverParams.PhasingEnabled = true;
  RingFeeder feeder(station.machine(), kSamplesPerSecond240,
                    [](std::uint64_t) { return std::uint16_t{3000}; });
  station.TypeKeyAt(kNanosPerSecond, pc::keys::kEnter);
  EXPECT_EQ(WaitForStart(), kKeyEnter);
  // Keys end the tone wait only at the end of a line, so the count is a multiple of 640. Enter
  // comes after one second, about four lines, and the limit of six leaves some slack.
  EXPECT_EQ(SamplesRead % 640, 0u);  // whole tone lines, no phasing sample
  EXPECT_LE(SamplesRead, 640u * 6);
}

TEST_F(WaitForStartTest, NoStartToneMeansNoPhasingWait) {
  TheReceiverParams.StartToneEnabled = false;
  TheReceiverParams.PhasingEnabled = true;
  RingFeeder feeder(station.machine(), kSamplesPerSecond240,
                    [](std::uint64_t) { return std::uint16_t{3000}; });
  EXPECT_EQ(WaitForStart(), 0);
  // Phasing is looked for only after a start tone. Without one no sample is taken, so the picture
  // begins with the very first.
  EXPECT_EQ(SamplesRead, 0u);
}

TEST_F(WaitForStartTest, EscDuringThePhasingWaitAborts) {
  TheReceiverParams.StartToneEnabled = true;
  TheReceiverParams.PhasingEnabled = true;
  TheReceiverParams.PhasingColour = 0;
  MidFrequency = 3000;
  ResetPhasingDetector(0);
  InStepTone tone(kStep300HzAt240, 2000);
  // After the tone line the signal stays white. No black pulse ever comes, so the wait can end
  // only by a key or by its line limit.
  RingFeeder feeder(station.machine(), kSamplesPerSecond240,
                    [&](std::uint64_t n) { return n < 640 ? tone.Next() : std::uint16_t{4500}; });
  station.TypeKeyAt(2 * kNanosPerSecond, pc::keys::kEsc);
  EXPECT_EQ(WaitForStart(), kKeyEsc);
  // More than one line read shows that the tone was heard and Esc met the phasing wait. Two
  // seconds are 5120 samples, or eight lines, within the limit of ten.
  EXPECT_GT(SamplesRead, 640u);
  EXPECT_LT(SamplesRead, 640u * 10);
}

TEST_F(WaitForStartTest, ThePhasingWaitIsTheCapturesStageWhileItLasts) {
  TheReceiverParams.StartToneEnabled = true;
  TheReceiverParams.PhasingEnabled = true;
  TheReceiverParams.PhasingColour = 0;
  MidFrequency = 3000;
  InStepTone tone(kStep300HzAt240, 2000);
  RingFeeder feeder(station.machine(), kSamplesPerSecond240,
                    [&](std::uint64_t n) { return n < 640 ? tone.Next() : std::uint16_t{4500}; });
  station.TypeKeyAt(2 * kNanosPerSecond, pc::keys::kEsc);
  EXPECT_EQ(WaitForStart(), kKeyEsc);
  // The stage is still readable after the wait has returned, so a caller can tell where Esc ended
  // it.
  EXPECT_EQ(CurrentCaptureStage(), CaptureStage::kPhasing);
}

TEST_F(WaitForStartTest, ASignalThatStopsDuringThePhasingWaitStillEndsOnEsc) {
  TheReceiverParams.StartToneEnabled = true;
  TheReceiverParams.PhasingEnabled = true;
  TheReceiverParams.PhasingColour = 0;
  MidFrequency = 3000;
  ResetPhasingDetector(0);
  WatchSignal(KeyWatch::kBiosKeyboard);
  InStepTone tone(kStep300HzAt240, 2000);
  RingFeeder feeder(station.machine(), kSamplesPerSecond240,
                    [&](std::uint64_t n) -> std::optional<std::uint16_t> {
                      // The signal stops after three lines, at 0.75 s, two lines into the phasing
                      // wait and long before the Esc at five seconds.
                      if (n >= 3 * 640) return std::nullopt;
                      return n < 640 ? tone.Next() : std::uint16_t{4500};
                    });
  const pc::MachineTime esc_at = 5 * kNanosPerSecond;
  station.TypeKeyAt(esc_at, pc::keys::kEsc);
  EXPECT_EQ(WaitForStart(), kKeyEsc);
  EXPECT_LT(station.machine().Now() - esc_at, kNanosPerSecond);
  EXPECT_EQ(station.card().crtc().LineCompare(), 1023);
}

TEST_F(WaitForStartTest, SixtyLinesWithoutPhasingStartUnaligned) {
  TheReceiverParams.StartToneEnabled = true;
  TheReceiverParams.PhasingEnabled = true;
  TheReceiverParams.PhasingColour = 0;
  MidFrequency = 3000;
  ResetPhasingDetector(0);
  InStepTone tone(kStep300HzAt240, 2000);
  RingFeeder feeder(station.machine(), kSamplesPerSecond240,
                    [&](std::uint64_t n) { return n < 640 ? tone.Next() : std::uint16_t{4500}; });
  EXPECT_EQ(WaitForStart(), 0);
  // The wait gives up after 60 * 640 = 38400 samples and returns 0, as after a recognition, but
  // without the skip of 12801 samples.
  EXPECT_EQ(SamplesRead, 640u + 38400u);
}

}  // namespace
}  // namespace orvex
