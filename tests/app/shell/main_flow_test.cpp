// The station's main flow: the settings read after the application is
// built and written back after the event loop, whatever ends it (Alt-X, a
// hang-up, a stop signal, Ctrl+C typed at the text screens); no card, no
// settings touched. A stop while a capture receives keeps the picture.
#include "app/shell/main_flow.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "capture/capture_run.h"
#include "platform/dos/station_lock.h"
#include "screen/screen_state.h"
#include "settings/settings_file.h"
#include "settings/settings_state.h"
#include "shell_fixture.h"

namespace orvex::test {
namespace {

class MainFlowTest : public ShellTest {
 protected:
  std::string SettingsPath() const { return home / "ORVEX.CNF"; }
  std::string ReadSettingsFile() const {
    std::ifstream in(SettingsPath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // A settings file whose lines-per-minute choice is 240.
  std::string WriteSettingsFile() const {
    SettingsRecord record = DefaultSettings();
    record.LinesPerMinuteIndex = 2;
    record.BlackFrequency = 1490;
    std::string bytes(reinterpret_cast<const char*>(&record), sizeof record);
    std::ofstream(SettingsPath(), std::ios::binary) << bytes;
    return bytes;
  }
};

TEST_F(MainFlowTest, TheSettingsAreReadAtStartAndWrittenAtExit) {
  const std::string written = WriteSettingsFile();
  term.Then([&] {
    EXPECT_EQ(TheSettings.LinesPerMinuteIndex, 2);
    TheSettings.WhiteFrequency = 2285;  // as a dialog would change it
  });
  term.Key(tv::kbAltX);
  EXPECT_EQ(RunMainFlow(), 0);
  const std::string saved = ReadSettingsFile();
  ASSERT_EQ(saved.size(), kSettingsRecordSize);
  SettingsRecord record{};
  std::memcpy(&record, saved.data(), sizeof record);
  EXPECT_EQ(record.LinesPerMinuteIndex, 2);
  EXPECT_EQ(record.BlackFrequency, 1490);
  EXPECT_EQ(record.WhiteFrequency, 2285);
  EXPECT_FALSE(term.video_on());  // the terminal given back
}

// A first start (no ORVEX.CNF) says in a box what it assumed for what
// stands behind COM1 and where to change it; the settings it took reach the
// file at exit, and the next start says nothing.
TEST_F(MainFlowTest, AFirstStartSaysWhatItAssumedAndKeepsItAtExit) {
  wiring.com1 = receiver::SourceSpec{receiver::SourceKind::kTransmitter, {}, 0};
  for (int start = 0; start < 2; ++start) {
    term.Idle(tv::kIdleIntervalMs);
    term.Then([&, start] {
      const std::string told = DialogText();
      if (start == 0) {
        SaveScreen("shell_first_start");
        EXPECT_NE(told.find("No settings yet (" + ProgramDir + "ORVEX.CNF)"), std::string::npos)
            << told;
        EXPECT_NE(told.find("COM1 is the test transmitter (HF fax audio)"), std::string::npos)
            << told;
        EXPECT_NE(told.find("Options > Receiver"), std::string::npos) << told;
      } else {
        EXPECT_EQ(told, "");
      }
    });
    if (start == 0) term.Key(tv::kbEnter);
    term.Key(tv::kbAltX);
    EXPECT_EQ(RunMainFlow(), 0);
    SettingsRecord record{};
    const std::string saved = ReadSettingsFile();
    ASSERT_EQ(saved.size(), kSettingsRecordSize);
    std::memcpy(&record, saved.data(), sizeof record);
    EXPECT_EQ(record.LinesPerMinuteIndex, 1);  // 120
    EXPECT_EQ(record.XAxesIndex, 0);           // left to right
    EXPECT_EQ(record.BlackFrequency, 1500);
    EXPECT_EQ(record.WhiteFrequency, 2300);
  }
  // Nothing chose auto: no file of it.
  EXPECT_FALSE(std::filesystem::exists(home / "auto.ini"));
}

// The receiver's auto and the wiring's clocks are read at start and kept
// beside the settings at exit.
TEST_F(MainFlowTest, TheReceiversAutoIsReadAtStartAndKeptAtExit) {
  WriteSettingsFile();
  std::ofstream(home / "auto.ini") << "[receiver]\nauto=yes\n[clocks]\nclock=1193290 audio\n";
  term.Key(tv::kbAltX);
  EXPECT_EQ(RunMainFlow(), 0);
  std::ifstream in(home / "auto.ini");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("auto = on\n"), std::string::npos) << text;
  EXPECT_NE(text.find("clock = 1193290 audio\n"), std::string::npos) << text;
}

TEST_F(MainFlowTest, WithoutACardTheProgramStopsBeforeTheSettings) {
  // A station whose card is missing: its own fixture pieces, without VGA.
  HeadlessStation no_card({.card = vga::CardKind::kNone});
  InitReceiverParams();
  const std::string written = WriteSettingsFile();
  testing::internal::CaptureStdout();
  const int code = RunShell(no_card.station(), wiring);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 1);
  EXPECT_EQ(out, "Graphics card supported not found. Program aborted.\n\n");
  EXPECT_EQ(TheSettings.LinesPerMinuteIndex, DefaultSettings().LinesPerMinuteIndex);
  EXPECT_EQ(ReadSettingsFile(), written);
  EXPECT_EQ(term.presents(), 0);  // the terminal was never taken
}

class SignalEnd : public MainFlowTest, public ::testing::WithParamInterface<int> {};

TEST_P(SignalEnd, EndsTheLoopAsQuitDoesAndSavesTheSettings) {
  term.Idle(tv::kIdleIntervalMs);
  term.Then([&] {
    TheSettings.BlackFrequency = 1111;
    std::raise(GetParam());
  });
  // Never reached: the loop ends at the signal.
  term.Key(tv::kbF10);
  term.Idle(60'000);
  EXPECT_EQ(RunMainFlow(), 0);
  SettingsRecord record{};
  const std::string saved = ReadSettingsFile();
  ASSERT_EQ(saved.size(), kSettingsRecordSize);
  std::memcpy(&record, saved.data(), sizeof record);
  EXPECT_EQ(record.BlackFrequency, 1111);
  EXPECT_FALSE(term.video_on());
  EXPECT_FALSE(term.script_done());
}

INSTANTIATE_TEST_SUITE_P(HangUpTerminateInterrupt, SignalEnd,
                         ::testing::Values(SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGUSR1));

// The terminal gives Ctrl+C as a key at the text screens: it ends the
// station as the interrupt signal does everywhere else.
TEST_F(MainFlowTest, CtrlCAtTheMainScreenEndsTheStationAsAltXDoes) {
  term.Idle(tv::kIdleIntervalMs);
  term.Then([&] { TheSettings.BlackFrequency = 1313; });
  term.Key(tv::kbCtrlC);
  // Never reached: the loop ends at Ctrl+C.
  term.Key(tv::kbF10);
  term.Idle(60'000);
  EXPECT_EQ(RunMainFlow(), 0);
  EXPECT_FALSE(term.script_done());
  EXPECT_FALSE(term.video_on());
  SettingsRecord record{};
  const std::string saved = ReadSettingsFile();
  ASSERT_EQ(saved.size(), kSettingsRecordSize);
  std::memcpy(&record, saved.data(), sizeof record);
  EXPECT_EQ(record.BlackFrequency, 1313);
}

class SignalInGraphics : public MainFlowTest, public ::testing::WithParamInterface<int> {};

// While a capture has the screen the framework is away: the signal ends the
// capture as Esc does, then the event loop, and the settings are saved.
TEST_P(SignalInGraphics, EndsTheCommandWithEscThenTheLoop) {
  wiring.com1 = receiver::SourceSpec{receiver::SourceKind::kTransmitter, {}, 0};
  const pc::MachineTime signal_at = station.machine().Now() + pc::kNanosPerSecond;
  bool raised = false;
  const int hook = station.machine().AddIdleHook([&] {
    if (raised || station.machine().Now() < signal_at) return;
    raised = true;
    std::raise(GetParam());
  });
  term.Idle(tv::kIdleIntervalMs);
  term.Key(tv::kbEnter);  // closes the box that tells what a first start assumed
  term.Then([&] { TheSettings.BlackFrequency = 1212; });
  term.Key(tv::kbF4);
  term.Key(tv::kbF10);  // never reached
  term.Idle(60'000);
  EXPECT_EQ(RunMainFlow(), 0);
  station.machine().RemoveIdleHook(hook);
  EXPECT_TRUE(raised);
  EXPECT_FALSE(term.script_done());
  EXPECT_FALSE(term.video_on());
  SettingsRecord record{};
  const std::string saved = ReadSettingsFile();
  ASSERT_EQ(saved.size(), kSettingsRecordSize);
  std::memcpy(&record, saved.data(), sizeof record);
  EXPECT_EQ(record.BlackFrequency, 1212);
}

INSTANTIATE_TEST_SUITE_P(HangUpTerminateInterrupt, SignalInGraphics,
                         ::testing::Values(SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGUSR1));

class SignalWhileReceiving : public MainFlowTest, public ::testing::WithParamInterface<int> {};

// Ctrl+C in the terminal during a capture (SIGINT), or any stop signal: the
// picture received so far is saved as "S" saves it, the station ends, and a
// line names the picture once the terminal is back.
TEST_P(SignalWhileReceiving, SavesThePictureThenEndsTheStation) {
  wiring.com1 = receiver::SourceSpec{receiver::SourceKind::kTransmitter, {}, 0};
  constexpr std::uint16_t kLinesBeforeTheStop = 30;
  bool raised = false;
  const int hook = station.machine().AddIdleHook([&] {
    if (raised || CurrentCaptureStage() != CaptureStage::kReceiving ||
        ImageLines < kLinesBeforeTheStop)
      return;
    raised = true;
    std::raise(GetParam());
  });
  term.Idle(tv::kIdleIntervalMs);
  term.Key(tv::kbEnter);  // closes the box that tells what a first start assumed
  term.Key(tv::kbF4);
  term.Key(tv::kbF10);  // never reached
  term.Idle(60'000);
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunMainFlow(), 0);
  const std::string err = testing::internal::GetCapturedStderr();
  station.machine().RemoveIdleHook(hook);
  ASSERT_TRUE(raised);
  EXPECT_FALSE(term.script_done());
  std::string picture;
  for (const auto& entry : std::filesystem::directory_iterator(home.path())) {
    const std::string name = entry.path().filename().string();
    if (std::regex_match(name, std::regex("[0-9]{8}\\.(FIG|GIF|TIF)")))
      picture = entry.path().string();
  }
  ASSERT_FALSE(picture.empty());
  // The full name: the line is read after the station has gone.
  EXPECT_EQ(err, "orvex: stopped; the picture received is saved as " + picture + "\n");
  EXPECT_EQ(std::filesystem::file_size(SettingsPath()), kSettingsRecordSize);
}

INSTANTIATE_TEST_SUITE_P(StopSignals, SignalWhileReceiving,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1));

// A stop during a capture whose picture the current directory will not
// take (it has gone): the line after the station has gone says which file
// could not be written and why, on one line. Without a current directory
// the name stays as the save gave it.
TEST_F(MainFlowTest, AStoppedCaptureThatCannotBeSavedSaysWhichFileAndWhy) {
  wiring.com1 = receiver::SourceSpec{receiver::SourceKind::kTransmitter, {}, 0};
  constexpr std::uint16_t kLinesBeforeTheStop = 30;
  const std::filesystem::path gone = std::filesystem::path(home.path()) / "gone";
  bool raised = false;
  const int hook = station.machine().AddIdleHook([&] {
    if (raised || CurrentCaptureStage() != CaptureStage::kReceiving ||
        ImageLines < kLinesBeforeTheStop)
      return;
    raised = true;
    std::filesystem::create_directory(gone);
    std::filesystem::current_path(gone);
    std::filesystem::remove(gone);
    station.station().stop().Request(SIGTERM);
  });
  term.Idle(tv::kIdleIntervalMs);
  term.Key(tv::kbEnter);  // closes the box that tells what a first start assumed
  term.Key(tv::kbF4);
  term.Idle(60'000);
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunMainFlow(), 0);
  const std::string err = testing::internal::GetCapturedStderr();
  station.machine().RemoveIdleHook(hook);
  std::filesystem::current_path(home.path());
  ASSERT_TRUE(raised);

  EXPECT_TRUE(std::regex_match(err, std::regex("orvex: stopped: File I/O problem, in graphics "
                                               "environment\\. [0-9]{8}\\.FIG: [^\\n]+ "
                                               "\\([0-9]+\\)\\n")))
      << err;
}

TEST_F(MainFlowTest, ASettingsFileThatCannotBeWrittenIsToldAfterTheTerminalAndExitIsZero) {
  // The station directory's place is taken by a file.
  std::ofstream(home / "taken") << "x";
  ProgramDir = home / "taken/";
  term.Key(tv::kbAltX);
  testing::internal::CaptureStderr();
  const int code = RunMainFlow();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 0);
  EXPECT_EQ(err, "orvex: the settings could not be written to " + home.path() +
                     "/taken/ORVEX.CNF: path not found (3)\n");
}

TEST_F(MainFlowTest, ASettingsFileOfAnotherSizeIsToldAtStartAndLeftAlone) {
  const std::string damaged(100, 'Z');
  std::ofstream(SettingsPath(), std::ios::binary) << damaged;
  term.Then([&] {
    SaveScreen("main_flow_refused_settings");
    EXPECT_TRUE(ScreenHas(" Warning "));
    EXPECT_TRUE(ScreenHas("ORVEX.CNF\" is 100 bytes,"));
  });
  term.Key(tv::kbEnter);  // OK
  term.Then([&] { EXPECT_FALSE(ScreenHas(" Warning ")); });
  term.Key(tv::kbAltX);
  EXPECT_EQ(RunMainFlow(), 0);
  EXPECT_EQ(ReadSettingsFile(), damaged);
  EXPECT_FALSE(std::filesystem::exists(SettingsPath() + ".bak"));
}

TEST_F(MainFlowTest, ChangedSettingsReplaceARefusedFileWhichIsKeptAside) {
  const std::string damaged(100, 'Z');
  std::ofstream(SettingsPath(), std::ios::binary) << damaged;
  term.Key(tv::kbEnter);
  term.Then([&] { TheSettings.WhiteFrequency = 2285; });
  term.Key(tv::kbAltX);
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunMainFlow(), 0);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ReadSettingsFile().size(), kSettingsRecordSize);
  std::ifstream backup(SettingsPath() + ".bak", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(backup), {}), damaged);
  EXPECT_EQ(err, "orvex: the settings file that could not be read is kept as " + SettingsPath() +
                     ".bak\n");
}

TEST_F(MainFlowTest, ASecondStationOnTheDirectoryIsToldAndLeavesTheSettingsAlone) {
  const std::string written = WriteSettingsFile();
  dos::StationLock first;
  ASSERT_EQ(first.Take(ProgramDir), dos::StationLock::State::kHeld);
  term.Then([&] {
    SaveScreen("main_flow_second_station");
    EXPECT_TRUE(ScreenHas("Another station (process " + std::to_string(getpid()) + ")"));
    EXPECT_TRUE(ScreenHas("leaves the settings file alone"));
  });
  term.Key(tv::kbEnter);
  term.Then([&] { TheSettings.WhiteFrequency = 2285; });
  term.Key(tv::kbAltX);
  EXPECT_EQ(RunMainFlow(), 0);
  EXPECT_EQ(ReadSettingsFile(), written);
}

}  // namespace
}  // namespace orvex::test
