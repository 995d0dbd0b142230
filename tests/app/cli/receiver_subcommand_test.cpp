// orvex capture and orvex calibrate as a script runs them: the station's own
// settings (ORVEX.CNF in its directory) decide what they do, and calibrate
// writes back only what it calibrated. They run on the host clock, so the
// receiver here is a tone of a fraction of a second in a WAV file: once it
// has ended, every screen gives up as on a lost signal.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "program_run.h"
#include "settings/settings_record.h"
#include "support/picture_fixtures.h"

namespace orvex::test {
namespace {

constexpr int kToneRateHz = 11025;
constexpr double kToneHz = 2000;
constexpr double kToneSeconds = 0.6;

void WriteToneWav(const std::string& path) {
  SF_INFO info{};
  info.samplerate = kToneRateHz;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  std::vector<short> samples(static_cast<std::size_t>(kToneRateHz * kToneSeconds));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<short>(std::lround(
        16000 * std::sin(2 * std::numbers::pi * kToneHz * static_cast<double>(i) / kToneRateHz)));
  ASSERT_EQ(sf_write_short(file, samples.data(), static_cast<sf_count_t>(samples.size())),
            static_cast<sf_count_t>(samples.size()));
  sf_close(file);
}

// A station whose settings differ from the built-in ones wherever a capture
// or a calibration would show it: the receiver on COM2, 240 lines a minute,
// TIF pictures, HF fax black and white.
SettingsRecord StationSettings() {
  SettingsRecord s = DefaultSettings();
  s.SerialPortIndex = 1;
  s.LinesPerMinuteIndex = 2;
  s.SavingFormatIndex = 2;
  s.BlackFrequency = 1490;
  s.WhiteFrequency = 2285;
  s.FrequencySpan = 0;
  return s;
}

class StationCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteToneWav(dir_ / "tone.wav");
    const SettingsRecord settings = StationSettings();
    std::FILE* file = std::fopen(Settings().c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(&settings, sizeof settings, 1, file), 1u);
    std::fclose(file);
  }

  std::string Settings() const { return dir_ / "ORVEX.CNF"; }
  SettingsRecord SettingsOnDisk() const {
    SettingsRecord s{};
    const std::string bytes = ReadWholeFile(Settings());
    EXPECT_EQ(bytes.size(), sizeof s);
    std::memcpy(&s, bytes.data(), std::min(bytes.size(), sizeof s));
    return s;
  }
  // The receiver is behind COM2 only, as the settings say.
  ProgramResult Run(const std::string& command) {
    return RunOrvex(
        {command, "--graphics", "headless", "--com1", "none", "--com2", dir_ / "tone.wav"},
        dir_.path());
  }

  test_env::TempDir dir_;
};

// The settings choose the port: the tone on COM2 passes the interface check
// and the capture waits for a start tone until the tone has ended. Nothing is
// saved and the settings file is not written.
TEST_F(StationCommandsTest, CaptureListensOnThePortOfTheSettings) {
  const std::string before = ReadWholeFile(Settings());
  const ProgramResult result = Run("capture");
  EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
  EXPECT_EQ((result.out + result.err).find("Time out"), std::string::npos) << result.err;
  EXPECT_EQ(FilesIn(dir_.path()), (std::vector<std::string>{"ORVEX.CNF", "tone.wav"}));
  EXPECT_EQ(ReadWholeFile(Settings()), before);
}

// Nothing behind the settings' port: the time-out message, exit 1, the
// settings file as it was.
TEST_F(StationCommandsTest, NoSignalOnThePortOfTheSettingsTimesOut) {
  const std::string before = ReadWholeFile(Settings());
  const ProgramResult result = RunOrvex(
      {"calibrate", "--graphics", "headless", "--com1", dir_ / "tone.wav", "--com2", "none"},
      dir_.path());
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE((result.out + result.err).find("Time out reading radio signal."), std::string::npos)
      << result.out << result.err;
  EXPECT_EQ(ReadWholeFile(Settings()), before);
}

// A calibration ended by the lost signal keeps the black and white it
// started from and stores their span; the rest of the station's settings are
// written back as they were read.
TEST_F(StationCommandsTest, CalibrateWritesBackTheStationsOwnSettings) {
  const ProgramResult result = Run("calibrate");
  ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
  SettingsRecord expected = StationSettings();
  expected.FrequencySpan = expected.WhiteFrequency - expected.BlackFrequency;
  const SettingsRecord stored = SettingsOnDisk();
  EXPECT_EQ(std::memcmp(&stored, &expected, sizeof stored), 0)
      << "port " << stored.SerialPortIndex << ", lpm index " << stored.LinesPerMinuteIndex
      << ", format " << stored.SavingFormatIndex << ", black " << stored.BlackFrequency
      << ", white " << stored.WhiteFrequency << ", span " << stored.FrequencySpan;
}

}  // namespace
}  // namespace orvex::test
