// The station wiring in the test program's own process: the machine, the
// card, the sources behind the ports, and the test transmitter matched to
// the receiver settings.
#include "app/station/station.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "app/station/page_picture.h"
#include "app/station/station_defaults.h"
#include "capture/capture_run.h"
#include "capture/capture_state.h"
#include "capture/receiver_state.h"
#include "decode/picture_match.h"
#include "decode/receiver_presets.h"
#include "files/files_state.h"
#include "screen/screen_state.h"
#include "settings/settings_file.h"
#include "settings/settings_state.h"
#include "support/scoped_env.h"

namespace orvex {
namespace {

constexpr pc::MachineTime kLongestReception = 10 * 60 * pc::kNanosPerSecond;

class StationTest : public ::testing::Test {
 protected:
  test_env::TempDir home_;
  test_env::ScopedEnv env_{"ORVEX_HOME", home_.path()};
};

TEST_F(StationTest, WiringComesFromTheStationDirectoryWithDefaultsForTheRest) {
  receiver::StationWiring wiring;
  Status error;
  ASSERT_TRUE((error = LoadStationWiring(wiring))) << error.text;
  EXPECT_EQ(wiring, receiver::StationWiring{});

  std::FILE* file = std::fopen((home_ / "orvex.ini").c_str(), "w");
  std::fputs("# the receiver is on the second port\ncom2=serial:/dev/ttyS1\ncom1 = none\n", file);
  std::fclose(file);
  ASSERT_TRUE((error = LoadStationWiring(wiring))) << error.text;
  EXPECT_EQ(wiring.com1.kind, receiver::SourceKind::kNone);
  EXPECT_EQ(wiring.com2.kind, receiver::SourceKind::kSerial);
  EXPECT_EQ(wiring.com2.path, "/dev/ttyS1");
}

TEST_F(StationTest, ASourceThatCannotBeOpenedLeavesNothingOnItsPortAndSaysWhy) {
  Station station({pc::TimeBase::kVirtual, vga::CardKind::kVga, false});
  DeriveReceiverParams();
  receiver::StationWiring wiring;
  wiring.com1 = {receiver::SourceKind::kAudioFile, home_ / "missing.wav", 0};
  wiring.com2 = {receiver::SourceKind::kTransmitter, {}, 0};
  const std::vector<std::string> messages =
      station.OpenWiring(wiring, StationSourceOptions(TheReceiverParams));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].starts_with("COM1: ")) << messages[0];
  EXPECT_EQ(station.source(1).description(), "none");
  EXPECT_NE(station.source(2).description(), "none");
}

TEST_F(StationTest, TheWiredTransmitterDrivesItsPortsDsrLine) {
  Station station({pc::TimeBase::kVirtual, vga::CardKind::kVga, false});
  DeriveReceiverParams();
  receiver::StationWiring wiring;
  wiring.com2 = {receiver::SourceKind::kNone, {}, 0};
  EXPECT_TRUE(station.OpenWiring(wiring, StationSourceOptions(TheReceiverParams)).empty());
  station.ConnectSources();
  pc::Machine& machine = station.machine();
  constexpr pc::Port kModemStatus = 0x3FE;
  constexpr std::uint8_t kDeltaDsr = 0x02;
  int changes = 0;
  machine.In8(kModemStatus);
  for (int i = 0; i < 100; ++i) {
    machine.IdleUntil(machine.Now() + pc::kNanosPerMilli);
    if (machine.In8(kModemStatus) & kDeltaDsr) ++changes;
  }
  EXPECT_GT(changes, 50);
  EXPECT_EQ(machine.In8(0x2FE) & kDeltaDsr, 0);  // nothing on COM2
}

// A listener on COM1's DSR probe hears every edge the source drives, with
// its time, while the UART goes on seeing them too; one that stops
// listening hears no more.
TEST_F(StationTest, AListenerOnAPortHearsEveryEdgeItsUartSees) {
  Station station({pc::TimeBase::kVirtual, vga::CardKind::kVga, false});
  DeriveReceiverParams();
  receiver::StationWiring wiring;
  wiring.com2 = {receiver::SourceKind::kNone, {}, 0};
  EXPECT_TRUE(station.OpenWiring(wiring, StationSourceOptions(TheReceiverParams)).empty());
  struct Listener : pc::DsrLine {
    void SetDsr(bool, pc::MachineTime t) override {
      EXPECT_GE(t, last);
      last = t;
      ++edges;
    }
    pc::MachineTime last = 0;
    int edges = 0;
  } listener;
  station.ListenToDsr(1, &listener);
  station.ConnectSources();
  pc::Machine& machine = station.machine();
  constexpr pc::Port kModemStatus = 0x3FE;
  constexpr std::uint8_t kDeltaDsr = 0x02;
  int changes = 0;
  machine.In8(kModemStatus);
  for (int i = 0; i < 100; ++i) {
    machine.IdleUntil(machine.Now() + pc::kNanosPerMilli);
    if (machine.In8(kModemStatus) & kDeltaDsr) ++changes;
  }
  EXPECT_GT(changes, 50);
  EXPECT_GE(listener.edges, changes);
  EXPECT_LE(listener.last, machine.Now());
  station.ListenToDsr(1, nullptr);
  const int heard = listener.edges;
  machine.IdleUntil(machine.Now() + 10 * pc::kNanosPerMilli);
  EXPECT_EQ(listener.edges, heard);
}

TEST_F(StationTest, AStationForScriptsHasNoDisplay) {
  Station unseen({pc::TimeBase::kVirtual, vga::CardKind::kVga, false});
  EXPECT_EQ(unseen.display(), nullptr);
}

TEST_F(StationTest, AnInteractiveStationFollowsTheCardIntoGraphics) {
  Station station(
      {pc::TimeBase::kVirtual, vga::CardKind::kVga, true, display::GraphicsOutput::kHeadless});
  ASSERT_NE(station.display(), nullptr);
  ASSERT_EQ(station.OpenGraphics(), 0);
  station.display()->Refresh();
  EXPECT_TRUE(station.display()->in_episode());
  EXPECT_FALSE(station.display()->window_open());
  station.CloseGraphics();
  station.display()->Refresh();
  EXPECT_FALSE(station.display()->in_episode());
}

// A new station with no settings file: the transmitter behind COM1 sends
// its standard transmission (120 lines a minute, black 1500 Hz, white 2300
// Hz, white phasing, start and stop tones), and the HF fax settings the
// station takes for it (120 lines a minute, 3:4, black 1500 Hz, white 2300
// Hz, upright) show the chart with every wedge step at its own level but
// white: the receiver reads every frequency 0.27% low (1190000 over a timer
// of 1193200 ticks a second), so 2300 Hz reads 2293 to 2297 Hz, one step
// under the white of 2300 until a calibration measures it.
TEST_F(StationTest, ACaptureOfTheWiredTransmitterShowsTheChartOutOfTheBox) {
  Station station({pc::TimeBase::kVirtual, vga::CardKind::kVga, false});
  receiver::StationWiring wiring;
  wiring.com2 = {receiver::SourceKind::kNone, {}, 0};
  EXPECT_FALSE(LoadStationSettings(wiring));  // no settings file yet
  EXPECT_EQ(TheReceiverParams.LinesPerMinute, 120);
  station.machine().SetVirtualTimeLimit(kLongestReception);
  ASSERT_TRUE(station.OpenWiring(wiring, StationSourceOptions(TheReceiverParams)).empty());
  ASSERT_EQ(station.OpenGraphics(), 0);
  station.ConnectSources();
  std::uint16_t pan_x = 0;
  EXPECT_EQ(Capture(pan_x, CaptureAspect), 0);  // the stop tone ended it

  const PictureMatch match =
      MatchPicture(ReadPagePicture().pixels, receiver::TestChart(),
                   GeometryFor(TheReceiverParams, CaptureAspect), &receiver::kTestChartLayout);
  ASSERT_TRUE(match.aligned);
  const std::vector<int> rising{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 14};
  EXPECT_EQ(match.wedge_levels, rising);
  EXPECT_EQ(match.reverse_wedge_levels, std::vector<int>(rising.rbegin(), rising.rend()));
  EXPECT_GE(match.flat_within_one_level, 0.99);
  EXPECT_GE(match.within_one_level, 0.93);
}

// With no settings file the receiver's built-in settings follow what stands
// behind COM1: HF fax audio (any interface but am) takes FAX 120 with the
// 450 Hz stop tone, 1500/2300 Hz and the straight clock; am, a serial port
// or nothing keep the DOS station's.
TEST_F(StationTest, TheBuiltInSettingsFollowTheInterfaceBehindCom1) {
  struct Case {
    const char* com1;
    WiredSignal signal;
  };
  const Case cases[] = {
      {"transmitter", WiredSignal::kHfFax},
      {"audio", WiredSignal::kHfFax},
      {"fax.wav", WiredSignal::kHfFax},
      {"fax.wav,interface=squarer", WiredSignal::kHfFax},
      {"fax.wav,interface=fm", WiredSignal::kHfFax},
      {"-@11025", WiredSignal::kHfFax},
      {"noaa.wav,interface=am", WiredSignal::kDosStation},
      {"audio,interface=am", WiredSignal::kDosStation},
      {"serial:/dev/ttyS0", WiredSignal::kDosStation},
      {"none", WiredSignal::kDosStation},
  };
  SettingsRecord hf = DefaultSettings();
  ApplyReceiverPreset(*FindReceiverPreset("fax120"), hf);
  hf.StopToneIndex = 1;  // 450 Hz
  hf.BlackFrequency = 1500;
  hf.WhiteFrequency = 2300;
  hf.InternalClock = 1193203;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.com1);
    receiver::StationWiring wiring;
    ASSERT_TRUE(receiver::SetWiring("com1", c.com1, wiring));
    EXPECT_EQ(WiredSignalOf(wiring), c.signal);
    const SettingsRecord expected = c.signal == WiredSignal::kHfFax ? hf : DefaultSettings();
    const SettingsRecord got = DefaultSettingsFor(wiring);
    EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0);
    // A station without a settings file starts with them, and says so.
    EXPECT_FALSE(LoadStationSettings(wiring));
    EXPECT_EQ(std::memcmp(&TheSettings, &expected, sizeof got), 0);
    const std::string told = FirstRunText(wiring, ProgramDir, "Options > Receiver");
    EXPECT_NE(told.find(ProgramDir + "ORVEX.CNF"), std::string::npos) << told;
    EXPECT_NE(told.find(c.signal == WiredSignal::kHfFax ? "HF fax: 120 lpm, black 1500 Hz"
                                                        : "240 lpm, black 1000 Hz"),
              std::string::npos)
        << told;
    EXPECT_NE(told.find("Options > Receiver changes it"), std::string::npos) << told;
  }
  EXPECT_EQ(TheReceiverParams.LinesPerMinute, 240);  // the last: none behind COM1
  EXPECT_TRUE(TheReceiverParams.RightToLeft);
}

// Once a settings file exists it is the operator's, whatever the wiring.
TEST_F(StationTest, ASettingsFileWinsOverTheBuiltInSettings) {
  SettingsRecord saved = DefaultSettings();  // the DOS station's 240 lpm
  saved.BlackFrequency = 1111;
  std::ofstream(home_ / "ORVEX.CNF", std::ios::binary)
      .write(reinterpret_cast<const char*>(&saved), sizeof saved);
  Station station({pc::TimeBase::kVirtual, vga::CardKind::kVga, false});
  EXPECT_TRUE(LoadStationSettings(receiver::StationWiring{}));  // the transmitter: HF fax
  EXPECT_EQ(std::memcmp(&TheSettings, &saved, sizeof saved), 0);
  EXPECT_EQ(TheReceiverParams.LinesPerMinute, 240);
}

// A station starts as the program does, whatever the runs before it left
// behind in the subsystems' state.
TEST_F(StationTest, ANewStationStartsEverySubsystemAsTheProgramStarts) {
  TheSettings.LinesPerMinuteIndex = 0;
  DeriveReceiverParams();
  ProgramDir = "/elsewhere/";
  TheResampler.last_count = 1234;
  SamplesRead = 99;
  MidFrequency = 1900;
  TheToneDetector.ToneSum = 7;
  ThePhasingDetector.pulse_run = 3;
  TheKeyboardHook.key_flag = 1;
  TheSignalWait.stopped = true;
  TheSignalWatch.end = ReceptionEnd::kSourceEnded;
  TheTextInterface.suspensions = 2;
  ImageLines = 300;
  SidewaysShifted = true;
  LastImageName = "21121405.GIF";
  TheLineTransfer.progress = 12;

  Station station({pc::TimeBase::kVirtual, vga::CardKind::kVga, false});
  EXPECT_EQ(TheSettings.LinesPerMinuteIndex, DefaultSettings().LinesPerMinuteIndex);
  EXPECT_FALSE(TheReceiverParams.derived);
  EXPECT_EQ(ProgramDir, "");
  EXPECT_EQ(TheResampler.last_count, 0);
  EXPECT_EQ(SamplesRead, 0u);
  EXPECT_EQ(MidFrequency, 0);
  EXPECT_EQ(TheToneDetector.ToneSum, 0);
  EXPECT_EQ(ThePhasingDetector.pulse_run, 0);
  EXPECT_EQ(TheKeyboardHook.key_flag, 0);
  EXPECT_FALSE(ReceptionStopped());
  EXPECT_EQ(LastReceptionEnd(), ReceptionEnd::kNone);
  EXPECT_EQ(TextInterfaceSuspensions(), 0u);
  EXPECT_EQ(ImageLines, 0);
  EXPECT_FALSE(SidewaysShifted);
  EXPECT_EQ(LastImageName, "");
  EXPECT_EQ(TheLineTransfer.progress, 0);
}

// The shell runs one command after another in one station: a second capture
// of the same transmission starts from the same state as the first and
// gives the same picture, pixel for pixel.
TEST_F(StationTest, TwoCapturesOfOneTransmissionInOneStationGiveTheSamePicture) {
  Station station({pc::TimeBase::kVirtual, vga::CardKind::kVga, false});
  LoadStationSettings();
  station.machine().SetVirtualTimeLimit(2 * kLongestReception);
  ASSERT_EQ(station.OpenGraphics(), 0);
  std::vector<receiver::FaxPicture> pictures;
  for (int capture = 0; capture < 2; ++capture) {
    receiver::StationWiring wiring;  // the transmitter starts again behind COM1
    wiring.com2 = {receiver::SourceKind::kNone, {}, 0};
    ASSERT_TRUE(station.OpenWiring(wiring, StationSourceOptions(TheReceiverParams)).empty());
    station.ConnectSources();
    std::uint16_t pan_x = 0;
    ASSERT_EQ(Capture(pan_x, CaptureAspect), 0);
    pictures.push_back(ReadPagePicture().pixels);
    station.DisconnectSources();
  }
  ASSERT_GT(pictures[0].height(), 400u);
  EXPECT_EQ(pictures[1].rows, pictures[0].rows);
}

}  // namespace
}  // namespace orvex
