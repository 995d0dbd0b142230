// A stop of the run (a signal, Ctrl+C, a hang-up: the station's stop token)
// during each receiver command, on virtual time: every command ends as Esc
// ends it, at once, and keeps what was received. A capture stopped while it
// receives is saved as "S" saves it, as is a received picture waiting in
// the pan menu and the picture a free show has on screen; a stop during the
// waits before a picture, or during a calibration, saves and stores
// nothing.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "capture/receiver_commands.h"
#include "capture/signal_watch.h"
#include "command_fixture.h"
#include "files/files_state.h"
#include "files/image_load_save.h"
#include "screen/display_driver.h"
#include "screen/screen_state.h"
#include "settings/settings_state.h"

namespace orvex {
namespace {

using test::CommandTest;
using test::IsDefaultName;
using test::kPictureRows;

enum class Command { kCapture, kFreeShow, kScheduled, kCalibrate };

// When the stop comes, in the first transmission of the transmitter.
enum class StopAt {
  kStartWait,    // two seconds before the picture: nothing received yet
  kReceiving,    // five seconds into the picture
  kAfterTheEnd,  // two seconds after the stop tone: the pan menu, the next wait
};

struct StopCase {
  const char* name;
  Command command;
  StopAt at;
  bool saved;  // one picture under its date and time
};

void PrintTo(const StopCase& c, std::ostream* out) {
  *out << c.name;
}

class StopDuringCommand : public test::CommandTest, public ::testing::WithParamInterface<StopCase> {
 protected:
  double StopSeconds(StopAt at) const {
    switch (at) {
      case StopAt::kStartWait:
        return PictureOf(0) - 2;
      case StopAt::kReceiving:
        return PictureOf(0) + 5;
      case StopAt::kAfterTheEnd:
        return StopToneOf(0) + 2;
    }
    return 0;
  }
  std::uint16_t Run(Command command) {
    switch (command) {
      case Command::kCapture:
        return CaptureCommand();
      case Command::kFreeShow:
        return FreeShowCommand();
      case Command::kScheduled:
        return ScheduledCapture();
      case Command::kCalibrate:
        return CalibrateCommand();
    }
    return 0;
  }
};

TEST_P(StopDuringCommand, EndsAsEscDoesAndKeepsWhatWasReceived) {
  const StopCase& c = GetParam();
  ConnectTransmitter();
  const SettingsRecord settings_before = TheSettings;
  const pc::MachineTime stop_at = At(StopSeconds(c.at));
  stop::StopToken& stop = station_.station().stop();
  pc::MachineTime ended_at = 0;
  const int hook = station_.machine().AddIdleHook([&] {
    if (!stop.stopped() && station_.machine().Now() >= stop_at) stop.Request(SIGTERM);
  });
  EXPECT_EQ(Run(c.command), kStatusDone);
  ended_at = station_.machine().Now();
  station_.machine().RemoveIdleHook(hook);
  ASSERT_TRUE(stop.stopped()) << "the command ended before the stop";

  // At once: no more of the transmission was waited for (the machine's
  // time, not the host's: nothing here is timed on the host).
  EXPECT_LT(ended_at - stop_at, pc::kNanosPerSecond);
  const std::vector<std::string> files = SavedFiles();
  if (c.saved) {
    ASSERT_EQ(files.size(), 1u) << ::testing::PrintToString(files);
    EXPECT_TRUE(IsDefaultName(files[0], ".FIG"));
    EXPECT_EQ(LastImageName, station_dir() + files[0]);
    // It reads back, with what was received by the stop.
    ASSERT_EQ(OpenScreenImage(), 0);
    EXPECT_EQ(LoadFigImage(files[0], 1, CurrentPalette), 0);
    CloseScreenImage();
    EXPECT_GT(ImageLines, ImageTop + 5);
    if (c.at == StopAt::kReceiving) {
      EXPECT_LT(ImageLines, ImageTop + kPictureRows);
    }
  } else {
    EXPECT_TRUE(files.empty()) << ::testing::PrintToString(files);
  }
  // A stopped calibration stores nothing, as Esc.
  EXPECT_EQ(TheSettings.BlackFrequency, settings_before.BlackFrequency);
  EXPECT_EQ(TheSettings.WhiteFrequency, settings_before.WhiteFrequency);
  EXPECT_FALSE(ReceptionWatched());
}

INSTANTIATE_TEST_SUITE_P(
    Commands, StopDuringCommand,
    ::testing::Values(
        StopCase{"CaptureWaiting", Command::kCapture, StopAt::kStartWait, false},
        StopCase{"CaptureReceiving", Command::kCapture, StopAt::kReceiving, true},
        StopCase{"CapturePanMenu", Command::kCapture, StopAt::kAfterTheEnd, true},
        StopCase{"FreeShowWaiting", Command::kFreeShow, StopAt::kStartWait, false},
        StopCase{"FreeShowReceiving", Command::kFreeShow, StopAt::kReceiving, true},
        StopCase{"FreeShowNextImageWait", Command::kFreeShow, StopAt::kAfterTheEnd, true},
        StopCase{"ScheduledWaiting", Command::kScheduled, StopAt::kStartWait, false},
        StopCase{"ScheduledReceiving", Command::kScheduled, StopAt::kReceiving, true},
        StopCase{"CalibrateReceiving", Command::kCalibrate, StopAt::kReceiving, false}),
    [](const ::testing::TestParamInfo<StopCase>& param) { return std::string(param.param.name); });

// The viewer has nothing received to keep: a stop ends it as Esc does.
TEST_F(CommandTest, AStopEndsTheViewerAsEscDoes) {
  ConnectTransmitter();
  ASSERT_EQ(ScheduledCapture(), kStatusDone);
  const std::vector<std::string> files = SavedFiles();
  ASSERT_EQ(files.size(), 1u);
  stop::StopToken& stop = station_.station().stop();
  const pc::MachineTime stop_at = station_.machine().Now() + 3 * pc::kNanosPerSecond;
  const int hook = station_.machine().AddIdleHook([&] {
    if (!stop.stopped() && station_.machine().Now() >= stop_at) stop.Request(SIGHUP);
  });
  EXPECT_EQ(ShowImageFile(files[0]), kStatusDone);
  station_.machine().RemoveIdleHook(hook);
  EXPECT_TRUE(stop.stopped());
  EXPECT_EQ(SavedFiles(), files);  // nothing written beside it
}

}  // namespace
}  // namespace orvex
