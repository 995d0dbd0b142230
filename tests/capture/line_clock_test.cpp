#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "capture/capture_run.h"
#include "capture/capture_state.h"
#include "capture/receiver_hardware.h"
#include "capture/receiver_state.h"
#include "capture/sample_stream.h"
#include "fake_edge_source.h"
#include "platform/pc/pit8253.h"
#include "platform/pc/scan_codes.h"
#include "screen/display_driver.h"
#include "screen/screen_state.h"
#include "settings/settings_state.h"
#include "support/headless_station.h"

namespace orvex {
namespace {

constexpr double kClockHz = 1193180;
constexpr double kTickNs = 1e9 / static_cast<double>(pc::pit::kInputHz);
// The timer, reloaded with 65535 during a reception, counts one tick more
// in every period across a reload: a receiver's tick is this much shorter.
constexpr double kReceiverTickNs =
    kTickNs * (pc::pit::kFullReload - 1) / static_cast<double>(pc::pit::kFullReload);

// A sample's due time is the time its sample step came, whatever edge
// stored it: one tick-step apart, also where one long period fills
// several samples (a 300 Hz tone at 1280 samples a second).
TEST(SampleClockTest, EverySampleIsDueOneStepAfterTheOneBefore) {
  for (const double tone_hz : {1900.0, 300.0}) {
    SCOPED_TRACE(tone_hz);
    pc::Machine machine(pc::TimeBase::kVirtual);
    machine.SetVirtualTimeLimit(60 * pc::kNanosPerSecond);
    testing::FakeEdgeSource tone(machine, 1, tone_hz);
    StartReceiver(kClockHz, 120, false, 0, 1, PixelsPerLine - 1, 479);
    EXPECT_EQ(TheSampleClock.last_read, pc::kNever);
    std::vector<pc::MachineTime> due;
    for (int i = 0; i < 3 * PixelsPerLine; ++i) {
      ReadFrequency();
      due.push_back(TheSampleClock.last_read);
      ASSERT_LE(due.back(), machine.Now());
    }
    StopReceiver();
    const double step_ns = TheReceiverConfig.TicksPerSample * kReceiverTickNs;
    for (std::size_t i = 10; i < due.size(); ++i)
      ASSERT_NEAR(static_cast<double>(due[i] - due[i - 1]), step_ns, 2 * kTickNs) << i;
  }
}

// The capture run tells its watcher where every received line begins: the
// due time of the sample its first pixel shows, a line of samples apart.
// R restarts the page, and the next line says so.
TEST(LineWatchTest, EveryLineBeginsALineOfSamplesAfterTheOneBefore) {
  test::HeadlessStation station;
  ASSERT_EQ(OpenScreenImage(), 0);
  ReceiverParams& p = TheReceiverParams;
  p.LinesPerMinute = 240;
  p.ClockFrequency = kClockHz;
  p.ComPort = 1;
  p.CompressionFactor = 1;
  p.StartToneEnabled = false;
  p.PhasingEnabled = false;
  p.StopToneEnabled = false;
  p.BlackFrequency = 1500;
  p.WhiteFrequency = 2300;
  p.FrequencySpan = 800;
  testing::FakeEdgeSource tone(station.machine(), 1, 1900);
  std::vector<ReceivedLine> lines;
  SetLineHook(
      [](void* context, const ReceivedLine& line) {
        static_cast<std::vector<ReceivedLine>*>(context)->push_back(line);
      },
      &lines);
  const pc::MachineTime line_ns = 250'000'000;  // 240 lines a minute
  station.TypeKeyAt(station.machine().Now() + 10 * line_ns + line_ns / 2, pc::keys::kR);
  station.TypeKeyAt(station.machine().Now() + 20 * line_ns + line_ns / 2, pc::keys::kEsc);
  std::uint16_t pan_x = 0;
  Capture(pan_x, CaptureAspect);
  SetLineHook(nullptr, nullptr);
  ASSERT_GE(lines.size(), 20u);
  // No sample read before the first line: it begins unknown.
  EXPECT_EQ(lines[0].start, pc::kNever);
  const double step_ns = TheReceiverConfig.TicksPerSample * PixelsPerLine * kReceiverTickNs;
  std::size_t restarts = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    restarts += lines[i].new_page;
    if (i < 2) continue;
    EXPECT_NEAR(static_cast<double>(lines[i].start - lines[i - 1].start), step_ns, 2 * kTickNs)
        << i;
  }
  EXPECT_EQ(restarts, 1u);
  EXPECT_FALSE(lines[1].new_page);
}

}  // namespace
}  // namespace orvex
