// orvex decode with no receiver options: auto settles the line rate, start
// and stop tones, phasing colour, black and white and the clock from the
// start of the input, says so on one line, and leaves alone what the user
// gave.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "capture/capture_run.h"
#include "decode/picture_match.h"
#include "platform/receiver/dsp/receiver_interface.h"
#include "program_run.h"
#include "support/headless_station.h"
#include "support/off_air_reception.h"
#include "support/phasing_rows.h"
#include "support/picture_fixtures.h"

namespace orvex::test {
namespace {

constexpr double kVgaAspect = 0.75;
constexpr double kCompression5To12 = 12.0 / 5;

// The number after `label` on the auto line ("black 1468 Hz": 1468).
std::optional<long> AutoNumber(const std::string& err, const std::string& label) {
  const std::size_t line = err.find("orvex decode: auto: ");
  if (line == std::string::npos) return std::nullopt;
  const std::string text = err.substr(line, err.find('\n', line) - line);
  std::smatch match;
  if (!std::regex_search(text, match, std::regex(label + " ([0-9]+)"))) return std::nullopt;
  return std::stol(match[1]);
}

std::string AutoLine(const std::string& err) {
  const std::size_t line = err.find("orvex decode: auto: ");
  return line == std::string::npos ? "" : err.substr(line, err.find('\n', line) - line);
}

using LevelRows = std::vector<std::vector<std::uint8_t>>;

// The column of the off-air chart's left border (a vertical line near
// column 32) in each block of kBorderBlockRows rows from `first` down: the
// darkest column there.
constexpr std::size_t kBorderBlockRows = 20;
constexpr std::size_t kBorderFrom = 24;
constexpr std::size_t kBorderTo = 40;

std::vector<int> BorderColumns(const LevelRows& rows, std::size_t first) {
  std::vector<int> columns;
  for (std::size_t y = first; y + kBorderBlockRows <= rows.size(); y += kBorderBlockRows) {
    int best = 0;
    long darkest = -1;
    for (std::size_t x = kBorderFrom; x <= kBorderTo; ++x) {
      long darkness = 0;
      for (std::size_t k = y; k < y + kBorderBlockRows; ++k)
        darkness += 15 - rows[k][x];
      if (darkness > darkest) {
        darkest = darkness;
        best = static_cast<int>(x);
      }
    }
    columns.push_back(best);
  }
  return columns;
}

struct Sent {
  const char* name;
  int lpm;
  int rate_hz;
  const char* phasing;
  int ppm;
};

void PrintTo(const Sent& s, std::ostream* out) {
  *out << s.name;
}

class AutoOnTheTestTransmitter : public ::testing::TestWithParam<Sent> {};

// The chart's top at every line rate, sample rate and phasing colour, from
// a transmitter whose clock is off by up to 50 ppm, decoded with no options:
// lines straight and starting on the phasing pulse, 95% of the pixels within
// one level (93% at 240 lines a minute), the stop tone heard.
TEST_P(AutoOnTheTestTransmitter, DecodesWithNoOptions) {
  const Sent& s = GetParam();
  test_env::TempDir dir;
  WritePng(dir / "chart.png", ChartTop());
  // 450 Hz is too fast for the receiver's 640 samples a second at 60.
  const ProgramResult sent = RunOrvex(
      {"transmit", dir / "chart.png", "-o", dir / "fax.wav", "--lpm", std::to_string(s.lpm),
       "--rate", std::to_string(s.rate_hz), "--phasing", s.phasing, "--ppm", std::to_string(s.ppm),
       "--stop-tone", s.lpm == 60 ? "200" : "450", "--seed", "1"},
      dir.path());
  ASSERT_EQ(sent.exit_code, 0) << sent.err;
  const ProgramResult result =
      RunOrvex({"decode", dir / "fax.wav", "-o", dir / "fax.gif"}, dir.path());
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const std::string line = AutoLine(result.err);
  EXPECT_NE(
      line.find(std::to_string(s.lpm) + " lpm, IOC 576 (start tone 300 Hz), phasing " + s.phasing),
      std::string::npos)
      << line;
  EXPECT_NE(line.find("5:12, left-right, up-down"), std::string::npos) << line;
  EXPECT_NE(result.err.find("stop tone heard"), std::string::npos) << result.err;

  const IndexedPicture received = ReadBack(dir / "fax.gif");
  const CaptureGeometry geometry{RowIncrementFor(kVgaAspect, kCompression5To12), false, false};
  const PictureMatch match =
      MatchPicture(received.pixels, ChartTop().pixels, geometry, &receiver::kTestChartLayout);
  ASSERT_TRUE(match.aligned);
  EXPECT_GE(match.within_one_level, s.lpm == 240 ? 0.93 : 0.95) << line;
  EXPECT_LE(std::abs(match.column_shift), 2) << "lines begin on the phasing pulse";
  std::printf("%s: %.1f%% within one level, lines shifted %d pixels\n", s.name,
              100 * match.within_one_level, match.column_shift);
}

// Every line rate at every sample rate, both phasing colours, the clock
// error at -50, 0 and +50 ppm.
INSTANTIATE_TEST_SUITE_P(
    Transmissions, AutoOnTheTestTransmitter,
    ::testing::Values(Sent{"lpm60_8000_white_plus50", 60, 8000, "white", 50},
                      Sent{"lpm60_11025_black", 60, 11025, "black", 0},
                      Sent{"lpm60_48000_white_minus50", 60, 48000, "white", -50},
                      Sent{"lpm120_8000_black_minus50", 120, 8000, "black", -50},
                      Sent{"lpm120_11025_white_plus50", 120, 11025, "white", 50},
                      Sent{"lpm120_48000_black", 120, 48000, "black", 0},
                      Sent{"lpm240_8000_white", 240, 8000, "white", 0},
                      Sent{"lpm240_11025_black_plus50", 240, 11025, "black", 50},
                      Sent{"lpm240_48000_white_minus50", 240, 48000, "white", -50}),
    [](const ::testing::TestParamInfo<Sent>& param) { return std::string(param.param.name); });

// At 0 dB, through each HF interface: auto still finds the phasing, the
// line rate and a clock that keeps the lines straight, and the lines begin
// on the pulse (with fm the survey found no phasing here once, where the
// squarer's rough chart still came out).
struct Noisy {
  const char* name;
  int lpm;
  const char* interface;
  bool whole_chart = false;  // the built-in chart, as `transmit chart` sends it
};

void PrintTo(const Noisy& n, std::ostream* out) {
  *out << n.name;
}

class AutoAt0dB : public ::testing::TestWithParam<Noisy> {};

TEST_P(AutoAt0dB, FindsThePhasingAndTheLineRate) {
  const Noisy& n = GetParam();
  test_env::TempDir dir;
  WritePng(dir / "chart.png", ChartTop());
  const ProgramResult sent =
      RunOrvex({"transmit", n.whole_chart ? std::string("chart") : dir / "chart.png", "-o",
                dir / "fax.wav", "--lpm", std::to_string(n.lpm), "--snr", "0", "--stop-tone",
                n.lpm == 60 ? "200" : "450", "--seed", n.whole_chart ? "7" : "3"},
               dir.path());
  ASSERT_EQ(sent.exit_code, 0) << sent.err;
  const ProgramResult result = RunOrvex(
      {"decode", dir / "fax.wav", "-o", dir / "fax.gif", "--interface", n.interface}, dir.path());
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const std::string line = AutoLine(result.err);
  EXPECT_NE(line.find(std::to_string(n.lpm) + " lpm, IOC 576 (start tone 300 Hz), phasing white"),
            std::string::npos)
      << line;
  // The straight clock of this transmitter is 1193203 Hz; at 0 dB the
  // phasing times it to some 25 ppm (a pixel or three of slant over these
  // 240 lines; 150 ppm once the survey lost the phasing's later lines).
  const std::optional<long> clock = AutoNumber(result.err, "clock");
  ASSERT_TRUE(clock) << line;
  EXPECT_NEAR(static_cast<double>(*clock), 1193203, 1193203 * 30e-6) << line;
  const PictureMatch match = MatchPicture(
      ReadBack(dir / "fax.gif").pixels, n.whole_chart ? receiver::TestChart() : ChartTop().pixels,
      {RowIncrementFor(kVgaAspect, kCompression5To12), false, false}, &receiver::kTestChartLayout);
  ASSERT_TRUE(match.aligned);
  EXPECT_LE(std::abs(match.column_shift), 3) << "lines begin on the phasing pulse";
  std::printf("%s: clock %ld, %.1f%% within one level, lines shifted %d pixels\n", n.name, *clock,
              100 * match.within_one_level, match.column_shift);
}

INSTANTIATE_TEST_SUITE_P(Interfaces, AutoAt0dB,
                         ::testing::Values(Noisy{"hf_120", 120, "hf"}, Noisy{"fm_120", 120, "fm"},
                                           Noisy{"squarer_120", 120, "squarer"},
                                           Noisy{"hf_60", 60, "hf"}, Noisy{"fm_240", 240, "fm"},
                                           Noisy{"hf_240", 240, "hf"},
                                           Noisy{"fm_120_whole_chart", 120, "fm", true}),
                         [](const ::testing::TestParamInfo<Noisy>& param) {
                           return std::string(param.param.name);
                         });

// The shared off-air chart, as a new user would decode it: straight and
// upright, its lines starting on the phasing pulse, and the auto line says
// what a calibration finds.
TEST(AutoOffAir, TheRecordingComesOutStraightAndUpright) {
  const std::string recording = OffAirRecordingPath(ORVEX_RECORDINGS_DIR);
  if (OffAirRecordingMissing(ORVEX_RECORDINGS_DIR))
    GTEST_SKIP() << "no off-air recording in " << ORVEX_RECORDINGS_DIR
                 << " (the recordings folder is not part of the project)";
  test_env::TempDir dir;
  std::filesystem::create_directories(TestOutputDir());
  const std::string png = TestOutputDir() + "/off_air_auto.png";
  const ProgramResult result = RunOrvex({"decode", recording, "-o", png}, dir.path());
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const std::string line = AutoLine(result.err);
  std::printf("%s\npicture %s\n", line.c_str(), png.c_str());
  EXPECT_NE(line.find("120 lpm, IOC 576"), std::string::npos) << line;
  EXPECT_NE(line.find("phasing white"), std::string::npos) << line;
  // HF fax: a tone moving in the fax band, for the station's HF interface.
  EXPECT_NE(
      line.find("interface " + std::string(receiver::InterfaceName(receiver::kHfFaxInterface))),
      std::string::npos)
      << line;
  const std::optional<long> black = AutoNumber(result.err, "black");
  const std::optional<long> white = AutoNumber(result.err, "white");
  ASSERT_TRUE(black && white) << line;
  EXPECT_LE(std::abs(*black - kOffAirBlackHz), 25) << line;
  EXPECT_LE(std::abs(*white - kOffAirWhiteHz), 25) << line;
  // The clock of a line of 3559.0 to 3559.5 samples of 7119 Hz (measured:
  // 3559.0 to 3559.4): 1193032 to 1193200 Hz.
  const std::optional<long> clock = AutoNumber(result.err, "clock");
  ASSERT_TRUE(clock) << line;
  EXPECT_GE(*clock, 1193032);
  EXPECT_LE(*clock, 1193200);

  // Upright: the phasing rows are at the top, each pulse at the left, where
  // the lines begin. Straight: the chart's left border, a vertical line at
  // column 31, stays within two columns from the top of the chart to the
  // bottom (the phasing lines' period, measured over 20 s, is good to some
  // 10 ppm on this recording: a pixel and a half over its 300 lines). With
  // 1:1 there are more rows to see it in. Through the squarer here; the HF
  // default below.
  for (const char* compression : {"", "1:1"}) {
    std::vector<std::string> args{"decode",        recording,     "-o",
                                  dir / "gya.fig", "--interface", "squarer"};
    if (*compression) args.insert(args.end(), {"--compression", compression});
    ASSERT_EQ(RunOrvex(args, dir.path()).exit_code, 0);
    const LevelRows rows = ReadBack(dir / "gya.fig").pixels.rows;
    const PhasingRows top = TopPhasingRows(rows);
    std::printf("%s: %d phasing rows, pulses from column %s\n", *compression ? compression : "5:12",
                top.rows, ::testing::PrintToString(top.pulse_starts).c_str());
    ASSERT_GE(top.rows, *compression ? 12 : 5) << compression;
    for (int start : top.pulse_starts) {
      EXPECT_GE(start, -1) << compression;
      EXPECT_LE(start, 2) << compression;
    }
    const std::vector<int> border = BorderColumns(rows, static_cast<std::size_t>(top.rows) + 4);
    std::printf("  the border's column, top to bottom: %s\n",
                ::testing::PrintToString(border).c_str());
    ASSERT_GE(border.size(), *compression ? 8u : 3u);
    EXPECT_LE(*std::max_element(border.begin(), border.end()) -
                  *std::min_element(border.begin(), border.end()),
              2)
        << compression;
  }
}

// The same through the HF default, whose edges come at the audio's own
// times: its phasing pulse's first light pixel falls a pixel before the
// line start on most rows (the sample the capture reads before the pulse
// straddles its edge), and the chart stands as straight.
TEST(AutoOffAir, TheHfDefaultComesOutStraightAndUpright) {
  const std::string recording = OffAirRecordingPath(ORVEX_RECORDINGS_DIR);
  if (recording.empty()) GTEST_SKIP() << "no off-air recording in " << ORVEX_RECORDINGS_DIR;
  test_env::TempDir dir;
  const ProgramResult result =
      RunOrvex({"decode", recording, "-o", dir / "gya.fig", "--compression", "1:1"}, dir.path());
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(AutoLine(result.err).find("interface hf"), std::string::npos) << result.err;
  const LevelRows rows = ReadBack(dir / "gya.fig").pixels.rows;
  const PhasingRows top = TopPhasingRows(rows);
  std::printf("hf: %d phasing rows, pulses from column %s\n", top.rows,
              ::testing::PrintToString(top.pulse_starts).c_str());
  ASSERT_GE(top.rows, 12);
  for (int start : top.pulse_starts) {
    EXPECT_GE(start, -2);
    EXPECT_LE(start, 2);
  }
  const std::vector<int> border = BorderColumns(rows, static_cast<std::size_t>(top.rows) + 4);
  ASSERT_GE(border.size(), 8u);
  EXPECT_LE(*std::max_element(border.begin(), border.end()) -
                *std::min_element(border.begin(), border.end()),
            2);
}

class AutoChoices : public ::testing::Test {
 protected:
  void SetUp() override {
    WritePng(dir_ / "chart.png", ChartTop());
    ASSERT_EQ(RunOrvex({"transmit", dir_ / "chart.png", "-o", dir_ / "fax.wav", "--lpm", "240",
                        "--seed", "1"},
                       dir_.path())
                  .exit_code,
              0);
  }
  ProgramResult Decode(std::vector<std::string> options) {
    std::vector<std::string> args{"decode", dir_ / "fax.wav", "-o", dir_ / "fax.gif"};
    args.insert(args.end(), options.begin(), options.end());
    return RunOrvex(args, dir_.path());
  }
  test_env::TempDir dir_;
};

// An option or a preset keeps auto from what it sets; the rest is settled.
TEST_F(AutoChoices, WhatTheUserGivesIsNotSettled) {
  struct Case {
    std::vector<std::string> options;
    std::vector<std::string> settled;
    std::vector<std::string> not_settled;
  };
  const Case cases[] = {
      {{"--compression", "1:1", "--black", "1400"},
       {"240 lpm", "white ", "clock ", "left-right, up-down"},
       {"black ", "5:12"}},
      {{"--preset", "fax240"}, {"black ", "white ", "clock "}, {"lpm", "IOC", "phasing", "stop"}},
      {{"--preset", "auto"}, {"240 lpm", "IOC 576", "5:12"}, {}},
  };
  for (const Case& c : cases) {
    const ProgramResult result = Decode(c.options);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const std::string line = AutoLine(result.err);
    for (const std::string& word : c.settled)
      EXPECT_NE(line.find(word), std::string::npos) << c.options[0] << ": " << line;
    for (const std::string& word : c.not_settled)
      EXPECT_EQ(line.find(word), std::string::npos) << c.options[0] << ": " << line;
  }
}

// --preset station is the station's settings as they are: no look-ahead and
// no auto line (the built-in defaults wait for a 300 Hz start tone at 240
// lines a minute, which this transmission has).
TEST_F(AutoChoices, StationPresetIsTheStationsSettings) {
  const ProgramResult result = Decode({"--preset", "station", "--x", "left-right"});
  EXPECT_EQ(AutoLine(result.err), "") << result.err;
  EXPECT_EQ(result.exit_code, 0) << result.err;
}

// An IOC 288 transmission's 675 Hz start tone is heard but cannot be waited
// for; the reception begins at the phasing lines instead, on the pulse.
TEST_F(AutoChoices, AnIoc288StartToneBeginsAtThePhasingLines) {
  ASSERT_EQ(RunOrvex({"transmit", dir_ / "chart.png", "-o", dir_ / "fax.wav", "--lpm", "240",
                      "--start-tone", "675", "--seed", "1"},
                     dir_.path())
                .exit_code,
            0);
  const ProgramResult result = Decode({});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const std::string line = AutoLine(result.err);
  EXPECT_NE(line.find("IOC 288 (start tone 675 Hz"), std::string::npos) << line;
  EXPECT_NE(line.find("1:1, left-right, up-down"), std::string::npos) << line;
  const IndexedPicture received = ReadBack(dir_ / "fax.gif");
  const CaptureGeometry geometry{RowIncrementFor(kVgaAspect, 1), false, false};
  const PictureMatch match =
      MatchPicture(received.pixels, ChartTop().pixels, geometry, &receiver::kTestChartLayout);
  ASSERT_TRUE(match.aligned);
  EXPECT_GE(match.within_one_level, 0.93);
  EXPECT_LE(std::abs(match.column_shift), 2);
  // All the phasing lines come first, as rows of a pulse at the left.
  EXPECT_GE(TopPhasingRows(received.pixels.rows).rows, 80);
}

// --rate is for raw PCM; an audio file has its own.
TEST_F(AutoChoices, RateWithAnAudioFileIsBadUsageUnlessItIsTheFilesOwn) {
  const ProgramResult other = Decode({"--rate", "8000"});
  EXPECT_EQ(other.exit_code, 2);
  EXPECT_NE(other.err.find("--rate 8000: \"" + (dir_ / "fax.wav") +
                           "\" is audio at 11025 Hz; --rate is for raw PCM"),
            std::string::npos)
      << other.err;
  EXPECT_FALSE(std::filesystem::exists(dir_ / "fax.gif"));
  const ProgramResult same = Decode({"--rate", "11025"});
  EXPECT_EQ(same.exit_code, 0) << same.err;
  EXPECT_NE(same.err.find("stop tone heard"), std::string::npos) << same.err;
}

// Without -o the picture is saved in the current directory under the name
// the station gives a picture saved without one: day, month, hour and
// minute, in its saving format (FIG by default).
TEST_F(AutoChoices, WithoutAnOutputTheDateAndTimeNameTheFile) {
  const ProgramResult result = RunProgram(
      {"/bin/sh", "-c",
       "cd '" + dir_.path() + "' && exec '" + std::string(ORVEX_PROGRAM) + "' decode fax.wav -q"},
      dir_.path());
  ASSERT_EQ(result.exit_code, 0) << result.err;
  std::vector<std::string> named;
  for (const std::string& name : FilesIn(dir_.path()))
    if (std::regex_match(name, std::regex("[0-9]{8}\\.FIG"))) named.push_back(name);
  ASSERT_EQ(named.size(), 1u) << ::testing::PrintToString(FilesIn(dir_.path()));
  EXPECT_GT(ReadBack(dir_ / named[0]).pixels.height(), 100u);
  EXPECT_EQ(FilesIn(dir_.path()).size(), 3u);  // chart.png, fax.wav and the picture
}

}  // namespace
}  // namespace orvex::test
