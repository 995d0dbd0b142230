// The free show: one picture after another, each on screen with the waiting
// line until the next start tone. With the start tone disabled the wait
// still listens, for 10000 Hz, which only a signal alternating at every
// sample sounds like.
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "capture/capture_state.h"
#include "capture/receiver_commands.h"
#include "capture/sample_stream.h"
#include "capture/tone_detector.h"
#include "command_fixture.h"
#include "fake_edge_source.h"
#include "file_size_limit.h"
#include "files/files_state.h"
#include "platform/dos/dos_file.h"
#include "ring_feeder.h"
#include "screen/screen_state.h"

namespace orvex {
namespace {

namespace keys = pc::keys;
using test::IsDefaultName;

constexpr double kSamplesPerSecond = 2560;  // 240 lines per minute
constexpr std::uint16_t kSteadyHz = 2000;
constexpr std::uint16_t kHighHz = 3000;
// The step of the tone detector's reference for 10000 Hz at 240 lines a
// minute: round(10000 * 512 / 2560).
constexpr std::uint16_t kDisabledToneStep = 2000;

struct TimedKey {
  double line;  // of the signal, from its start
  pc::PcKey key;
};

struct FreeShowCase {
  const char* name;
  std::vector<TimedKey> keys;
  std::optional<double> alternating_from_line;  // a "tone" at 10000 Hz from then on
  std::optional<double> signal_ends_at_line;
  int receptions;  // captures and waits
  bool saved;
};

class FreeShowTest : public test::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    SettingsRecord& s = TheSettings;
    s.StartToneIndex = 0;  // disabled: the capture draws at once
    s.StopToneIndex = 0;
    s.BlackFrequency = 1000;
    s.WhiteFrequency = 5000;
  }
  // A signal on COM1 for the interface check only; the samples come from a
  // feeder, one per sample time, as the resampler would store them.
  void FeedSignal(const FreeShowCase& c) {
    const pc::MachineTime now = station_.machine().Now();
    check_signal_ = std::make_unique<testing::FakeEdgeSource>(station_.machine(), 1, 1000, now,
                                                              now + pc::kNanosPerSecond / 10);
    feeder_ = std::make_unique<test::RingFeeder>(
        station_.machine(), kSamplesPerSecond,
        [c](std::uint64_t n) -> std::optional<std::uint16_t> {
          const double line = static_cast<double>(n) / PixelsPerLine;
          if (c.signal_ends_at_line && line >= *c.signal_ends_at_line) return std::nullopt;
          if (c.alternating_from_line && line >= *c.alternating_from_line)
            return n % 2 ? kHighHz : kSteadyHz;
          return kSteadyHz;
        });
    for (const TimedKey& k : c.keys)
      station_.TypeKeyAt(feeder_->TimeOfSample(k.line * PixelsPerLine), k.key);
  }

  std::unique_ptr<testing::FakeEdgeSource> check_signal_;
  std::unique_ptr<test::RingFeeder> feeder_;
};

class FreeShow : public FreeShowTest, public ::testing::WithParamInterface<FreeShowCase> {};

TEST_P(FreeShow, EndsTheWaitOnSEscOrADetection) {
  const FreeShowCase& c = GetParam();
  FeedSignal(c);
  test::ReceptionCounter receptions(station_.machine());
  std::set<std::uint16_t> wait_steps;  // the reference's steps during the first wait
  const int hook = station_.machine().AddIdleHook([&] {
    if (receptions.starts == 2 && receptions.stops == 1) wait_steps.insert(TheToneDetector.step);
  });
  ShotAt(feeder_->TimeOfSample(45 * PixelsPerLine), std::string("free_show_waiting_") + c.name);

  EXPECT_EQ(FreeShowCommand(), kStatusDone);
  station_.machine().RemoveIdleHook(hook);

  EXPECT_EQ(receptions.starts, c.receptions);
  EXPECT_EQ(receptions.stops, c.receptions);
  EXPECT_EQ(wait_steps, std::set<std::uint16_t>{kDisabledToneStep});
  const std::vector<std::string> files = SavedFiles();
  if (c.saved) {
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(IsDefaultName(files[0], ".FIG"));
  } else {
    EXPECT_TRUE(files.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Waits, FreeShow,
    ::testing::Values(
        // "S" saves the picture on show and the next capture starts at once.
        FreeShowCase{"s", {{40, keys::kEnter}, {50, keys::kS}, {60, keys::kEsc}}, {}, {}, 3, true},
        // Esc during the wait ends the command; the picture is not saved.
        FreeShowCase{"esc", {{40, keys::kEnter}, {50, keys::kEsc}}, {}, {}, 2, false},
        // A signal alternating at every sample is the 10000 Hz "tone".
        FreeShowCase{"detection", {{40, keys::kEnter}, {60, keys::kEsc}}, 50, {}, 3, false},
        // With the signal gone "S" still ends the wait and saves.
        FreeShowCase{"signal_gone",
                     {{40, keys::kEnter}, {50, keys::kS}, {60, keys::kEsc}},
                     {},
                     45,
                     3,
                     true}),
    [](const ::testing::TestParamInfo<FreeShowCase>& param) {
      return std::string(param.param.name);
    });

}  // namespace
}  // namespace orvex

namespace orvex {
namespace {

TEST_F(FreeShowTest, ARefusedSaveKeepsThePictureOnShowAndSAgainSavesIt) {
  const FreeShowCase c{
      "refused", {{40, keys::kEnter}, {50, keys::kS}, {60, keys::kS}, {80, keys::kEsc}}, {}, {}, 0,
      true};
  FeedSignal(c);
  test::FileSizeLimit full_disk(0);
  std::uint16_t lines_at_refusal = 0;
  std::uint16_t lines_after_mend = 0;
  const pc::MachineTime refused_at = feeder_->TimeOfSample(55 * PixelsPerLine);
  const pc::MachineTime saved_at = feeder_->TimeOfSample(62 * PixelsPerLine);
  const int hook = station_.machine().AddIdleHook([&] {
    const pc::MachineTime now = station_.machine().Now();
    if (lines_at_refusal == 0 && now >= refused_at) {
      full_disk.Lift();
      lines_at_refusal = ImageLines;
      test::WriteTestPng(station_.Frame(), "free_show_save_refused");
    }
    if (lines_after_mend == 0 && now >= saved_at) lines_after_mend = ImageLines;
  });
  EXPECT_EQ(FreeShowCommand(), kStatusDone);
  station_.machine().RemoveIdleHook(hook);
  // The picture stayed on show while the save was refused; the second "S"
  // saved it, and the next capture began.
  EXPECT_GT(lines_at_refusal, 10);
  const std::vector<std::string> files = SavedFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(IsDefaultName(files[0], ".FIG"));
  ASSERT_EQ(PictureSaves.size(), 2u);
  EXPECT_EQ(PictureSaves[0].result, dos::kIoDiskFull);
  EXPECT_EQ(PictureSaves[1].result, 0);
  EXPECT_LT(lines_after_mend, lines_at_refusal);
}

TEST_F(FreeShowTest, AStopAfterARefusedSaveEndsWithTheFailure) {
  // The stop saves the picture on show as S does; a disk that still
  // refuses it ends the free show with the failure, not with another try.
  const FreeShowCase c{"refused then stopped",
                       {{40, keys::kEnter}, {50, keys::kS}, {80, keys::kEsc}},
                       {},
                       {},
                       0,
                       true};
  FeedSignal(c);
  test::FileSizeLimit full_disk(0);
  stop::StopToken& stop = station_.station().stop();
  const pc::MachineTime stop_at = feeder_->TimeOfSample(55 * PixelsPerLine);
  const pc::MachineTime esc_at = feeder_->TimeOfSample(80 * PixelsPerLine);
  const int hook = station_.machine().AddIdleHook([&] {
    if (!stop.stopped() && station_.machine().Now() >= stop_at) stop.Request(SIGTERM);
  });
  const std::uint16_t status = FreeShowCommand();
  const pc::MachineTime ended_at = station_.machine().Now();
  station_.machine().RemoveIdleHook(hook);
  full_disk.Lift();
  EXPECT_EQ(status, dos::kIoDiskFull);
  EXPECT_LT(ended_at, esc_at);
  ASSERT_EQ(PictureSaves.size(), 2u);  // the operator's S and the stop's
  EXPECT_EQ(PictureSaves[1].result, dos::kIoDiskFull);
  EXPECT_TRUE(SavedFiles().empty());
}

}  // namespace
}  // namespace orvex
