// What the tests of the receiver commands share: a station on virtual time
// whose current directory is its own (where default-named pictures go),
// receiver settings for the test transmitter at 240 lines a minute, the
// transmitter on COM1, a count of the receptions, and screenshots at given
// moments.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "capture/signal_watch.h"
#include "capture/text_interface.h"
#include "files/files_state.h"
#include "platform/pc/uart8250.h"
#include "platform/receiver/sources/replay_source.h"
#include "platform/receiver/transmitter/transmitter.h"
#include "settings/settings_state.h"
#include "support/headless_station.h"

namespace orvex::test {

// The clock setting whose lines take exactly their time on this machine.
inline constexpr std::int32_t kStraightClockHz = 1193200;
inline constexpr double kLinesPerMinute = 240;
inline constexpr std::size_t kPictureRows = 48;

// Sits in front of COM1 and counts the receptions: StartReceiver enables the
// modem-status interrupt, StopReceiver disables it.
class ReceptionCounter : public pc::IoDevice {
 public:
  explicit ReceptionCounter(pc::Machine& machine) : machine_(machine) { Map(this); }
  ~ReceptionCounter() override { Map(&machine_.serial_port(1)); }
  std::uint8_t ReadPort(pc::Port port) override { return machine_.serial_port(1).ReadPort(port); }
  void WritePort(pc::Port port, std::uint8_t value) override {
    if (port == kInterruptEnable && value == kModemStatusInterrupt) ++starts;
    if (port == kInterruptEnable && value == 0) ++stops;
    machine_.serial_port(1).WritePort(port, value);
  }
  int starts = 0;
  int stops = 0;

 private:
  static constexpr pc::Port kInterruptEnable = pc::uart::kCom1Base + 1;
  static constexpr std::uint8_t kModemStatusInterrupt = 0x08;
  void Map(pc::IoDevice* device) {
    machine_.bus().Map(pc::uart::kCom1Base, pc::uart::kCom1Base + 7, device);
  }
  pc::Machine& machine_;
};

// Runs the command with the current directory in the station's own
// directory, where the default-named pictures go.
class CommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(station_.TempDir());
    SettingsRecord& s = TheSettings;
    s.LinesPerMinuteIndex = 2;  // 240
    s.InternalClock = kStraightClockHz;
    s.XAxesIndex = 0;  // left to right
    s.YAxesIndex = 0;  // top down
    s.StartToneIndex = 1;
    s.StopToneIndex = 1;  // 450 Hz
    s.PhasingIndex = 0;
    s.SavingFormatIndex = 0;  // FIG
    // Just inside the transmitter's 1500 and 2300 Hz, as the receiver reads them.
    s.BlackFrequency = 1490;
    s.WhiteFrequency = 2285;
  }
  void TearDown() override {
    SetSourceEndedProbe(nullptr, nullptr);
    if (source_) source_->Disconnect();
    std::filesystem::current_path(old_dir_);
  }

  // The test transmitter on COM1, sending a picture of 48 rows of grey
  // bands, again and again with 2 s of black between.
  void ConnectTransmitter() {
    receiver::TransmitterParams tp;
    tp.lines_per_minute = kLinesPerMinute;
    tp.phasing_s = 0;
    tp.repeat = true;
    tp.repeat_gap_s = 2;
    tp.random_seed = 1;
    receiver::FaxPicture picture;
    picture.width = 640;
    for (std::size_t y = 0; y < kPictureRows; ++y) {
      std::vector<std::uint8_t> row(picture.width);
      for (std::size_t x = 0; x < row.size(); ++x)
        row[x] = static_cast<std::uint8_t>((x / 40 + y / 16) % 16);
      picture.rows.push_back(std::move(row));
    }
    Status error;
    auto transmitter = receiver::Transmitter::Create(tp, picture, error);
    ASSERT_TRUE(transmitter) << error.text;
    timeline_ = transmitter->timeline();
    source_ = std::make_unique<receiver::ReplaySource>("test transmitter", std::move(transmitter),
                                                       receiver::kPlainSquarer);
    connected_at_ = station_.machine().Now();
    source_->Connect(station_.machine(), station_.machine().serial_port(1));
  }
  // Machine time `s` seconds after the transmitter started.
  pc::MachineTime At(double s) const {
    return connected_at_ + static_cast<pc::MachineTime>(s * pc::kNanosPerSecond);
  }
  // Where the n-th transmission (0 = the first) starts its stop tone.
  double StopToneOf(int n) const { return n * timeline_.cycle_s + timeline_.stop_tone_start_s; }
  double PictureOf(int n) const { return n * timeline_.cycle_s + timeline_.picture_start_s; }

  // A PNG of the screen once machine time passes `at`.
  void ShotAt(pc::MachineTime at, std::string name) {
    shots_.push_back({at, std::move(name), false});
    if (shot_hook_ == 0)
      shot_hook_ = station_.machine().AddIdleHook([this] {
        for (Shot& shot : shots_) {
          if (shot.taken || station_.machine().Now() < shot.at) continue;
          shot.taken = true;
          test::WriteTestPng(station_.Frame(), shot.name);
        }
      });
  }

  std::vector<std::string> SavedFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(station_dir()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string station_dir() const { return const_cast<test::HeadlessStation&>(station_).TempDir(); }

  test::HeadlessStation station_;
  std::unique_ptr<receiver::ReplaySource> source_;
  receiver::TransmissionTimeline timeline_;
  pc::MachineTime connected_at_ = 0;

 private:
  struct Shot {
    pc::MachineTime at;
    std::string name;
    bool taken;
  };
  std::vector<Shot> shots_;
  int shot_hook_ = 0;
  std::filesystem::path old_dir_;
};

// A default name: day, month, hour and minute, then the extension.
inline ::testing::AssertionResult IsDefaultName(const std::string& name,
                                                const std::string& extension) {
  if (std::regex_match(name, std::regex("[0-9]{8}\\" + extension)))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << name << " is not a default name with " << extension;
}

}  // namespace orvex::test
