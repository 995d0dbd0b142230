// The weather satellites' AM through `orvex decode` with a satellite preset
// alone, which receives it through the am interface with the station's
// built-in black and white:
//
// - APT: the test transmitter's AM mode (2080 words a line, two lines a
//   second, sync A and B, on a 2400 Hz subcarrier) with --preset polar. The
//   page shows both channels; it is compared with what was sent, laid out
//   as the capture lays out its lines (5:12) and placed where the line
//   start fell.
// - Meteosat-style fax: the test chart with start tone, phasing and stop
//   tone at 240 lines a minute, sent in AM, with --preset meteosat.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "capture/capture_run.h"
#include "decode/picture_match.h"
#include "platform/receiver/transmitter/apt_line.h"
#include "platform/receiver/transmitter/cloud_picture.h"
#include "platform/receiver/transmitter/wav_writer.h"
#include "program_run.h"
#include "support/headless_station.h"
#include "support/picture_fixtures.h"

namespace orvex::test {
namespace {

constexpr double kVgaAspect = 0.75;
constexpr double kPolarCompression = 12.0 / 5;
constexpr int kSamplesPerLine = 640;
// Each sample is the signal's brightness over about one station pixel
// before its time; the sent stream is looked at in quarter samples.
constexpr int kSteps = 4;

// The sent lines as brightness 0..1 at every quarter of a station sample,
// summed up to each quarter (entry i holds the sum of the first i).
std::vector<double> SummedStream(const receiver::FaxPicture& picture) {
  constexpr int kPointsPerStep = 8;
  const int steps_per_line = kSamplesPerLine * kSteps;
  std::vector<double> stream;
  for (std::size_t line = 0; line < picture.height(); ++line) {
    for (int step = 0; step < steps_per_line; ++step) {
      double sum = 0;
      for (int p = 0; p < kPointsPerStep; ++p) {
        const double along = (step + (p + 0.5) / kPointsPerStep) / steps_per_line;
        const auto word = static_cast<std::size_t>(along * receiver::kAptWordsPerLine);
        sum += receiver::AptWordValue(picture.rows[line], line, word);
      }
      stream.push_back(sum / kPointsPerStep);
    }
  }
  std::vector<double> prefix(stream.size() + 1, 0);
  for (std::size_t i = 0; i < stream.size(); ++i)
    prefix[i + 1] = prefix[i] + stream[i];
  return prefix;
}

// Pearson correlation of the received page with the sent stream (summed), the
// received samples lying `shift` quarter samples later in it.
double Correlation(const IndexedPicture& received, const std::vector<double>& prefix,
                   const std::vector<std::vector<int>>& rows, int shift, std::size_t row_step) {
  const long quarters = static_cast<long>(prefix.size()) - 1;
  double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
  long n = 0;
  const std::size_t height = std::min(rows.size(), received.pixels.height());
  for (std::size_t y = 0; y < height; y += row_step) {
    for (int x = 1; x < kSamplesPerLine; ++x) {
      double expected = -1;
      bool inside = true;
      for (const int line : rows[y]) {
        // Pixel x shows the sample read at the step before: sample x - 1.
        const long end = (static_cast<long>(line) * kSamplesPerLine + x) * kSteps + shift;
        const long begin = end - kSteps;
        if (begin < 0 || end > quarters) {
          inside = false;
          break;
        }
        const double value =
            (prefix[static_cast<std::size_t>(end)] - prefix[static_cast<std::size_t>(begin)]) /
            kSteps;
        expected = expected < 0 ? value : (value + expected) / 2;
      }
      if (!inside) continue;
      const double got = received.pixels.rows[y][static_cast<std::size_t>(x)];
      sx += expected;
      sy += got;
      sxx += expected * expected;
      syy += got * got;
      sxy += expected * got;
      ++n;
    }
  }
  if (n == 0) return 0;
  const auto count = static_cast<double>(n);
  const double cov = sxy / count - sx / count * sy / count;
  const double vx = sxx / count - sx / count * sx / count;
  const double vy = syy / count - sy / count * sy / count;
  return vx > 0 && vy > 0 ? cov / std::sqrt(vx * vy) : 0;
}

struct AptMatch {
  double correlation = 0;
  double shift_samples = 0;
};

AptMatch BestMatch(const IndexedPicture& received, const receiver::FaxPicture& sent) {
  const std::vector<double> summed = SummedStream(sent);
  const auto rows =
      RowsOfLines(static_cast<int>(sent.height()), RowIncrementFor(kVgaAspect, kPolarCompression));
  // Every whole sample on every fourth row, then quarter samples
  // around the best on every row.
  constexpr std::size_t kCoarseRows = 4;
  int best = 0;
  double best_r = -2;
  // The reception starts with the transmission, so its lines lie within
  // half a line of the sent ones.
  for (int shift = -kSamplesPerLine * kSteps / 2; shift < kSamplesPerLine * kSteps / 2;
       shift += kSteps) {
    const double r = Correlation(received, summed, rows, shift, kCoarseRows);
    if (r > best_r) {
      best_r = r;
      best = shift;
    }
  }
  AptMatch match{-2, 0};
  for (int shift = best - kSteps; shift <= best + kSteps; ++shift) {
    const double r = Correlation(received, summed, rows, shift, 1);
    if (r > match.correlation) match = {r, static_cast<double>(shift) / kSteps};
  }
  return match;
}

struct AptCase {
  const char* name;
  int rate_hz;
  const char* snr_db;  // empty: clean
  double least_correlation;
  const char* ppm = "";  // the transmitter's clock error; empty: none
};

void PrintTo(const AptCase& c, std::ostream* out) {
  *out << c.name;
}

class AptDecodeTest : public ::testing::TestWithParam<AptCase> {
 protected:
  test_env::TempDir dir_;
};

TEST_P(AptDecodeTest, PolarPresetAloneShowsBothChannels) {
  const AptCase& c = GetParam();
  std::vector<std::string> transmit{
      "transmit", "clouds", "--am", "-o", dir_ / "apt.wav", "--rate", std::to_string(c.rate_hz),
      "--seed",   "1"};
  if (*c.snr_db) {
    transmit.push_back("--snr");
    transmit.push_back(c.snr_db);
  }
  if (*c.ppm) {
    transmit.push_back("--ppm");
    transmit.push_back(c.ppm);
  }
  const ProgramResult sent = RunOrvex(transmit, dir_.path());
  ASSERT_EQ(sent.exit_code, 0) << sent.err;
  const std::string png = TestOutputDir() + "/apt_polar_" + c.name + ".png";
  const ProgramResult decoded =
      RunOrvex({"decode", dir_ / "apt.wav", "-o", png, "--preset", "polar"}, dir_.path());
  ASSERT_EQ(decoded.exit_code, 0) << decoded.err;
  const IndexedPicture received = ReadBack(png);
  const AptMatch match = BestMatch(received, receiver::CloudPicture());
  std::printf("APT %s: correlation %.4f with the sent lines (placed %.2f samples on), page %s\n",
              c.name, match.correlation, match.shift_samples, png.c_str());
  RecordProperty("correlation", std::to_string(match.correlation));
  EXPECT_GE(match.correlation, c.least_correlation);
}

INSTANTIATE_TEST_SUITE_P(RatesAndNoise, AptDecodeTest,
                         ::testing::Values(AptCase{"11025Hz_clean", 11025, "", 0.93},
                                           AptCase{"48000Hz_clean", 48000, "", 0.93},
                                           AptCase{"11025Hz_15dB", 11025, "15", 0.88},
                                           AptCase{"48000Hz_15dB", 48000, "15", 0.88},
                                           // A satellite's clock (or a sound
                                           // card's) off: the lines are
                                           // straightened by the sync's own
                                           // period.
                                           AptCase{"11025Hz_fast_700ppm", 11025, "", 0.93, "700"},
                                           AptCase{"11025Hz_slow_300ppm", 11025, "", 0.93, "-300"}),
                         [](const ::testing::TestParamInfo<AptCase>& apt_case) {
                           return std::string(apt_case.param.name);
                         });

TEST(SatelliteReadme, TheAptExampleGivesBothChannels) {
  // The README's transmit and decode lines for APT, run as a user would.
  test_env::TempDir dir;
  std::ifstream readme(std::string(ORVEX_SOURCE_DIR) + "/README.md");
  std::vector<std::vector<std::string>> runs;
  for (std::string line; std::getline(readme, line);) {
    if (!line.starts_with("build/src/orvex transmit clouds --am") &&
        !(line.starts_with("build/src/orvex decode apt.wav")))
      continue;
    std::istringstream split(line.substr(std::string("build/src/orvex ").size()));
    std::vector<std::string>& words = runs.emplace_back();
    for (std::string word; split >> word;)
      words.push_back(word.find('.') != std::string::npos ? dir / word : word);
  }
  ASSERT_EQ(runs.size(), 2u) << "README.md shows no APT transmit and decode";
  for (const std::vector<std::string>& words : runs) {
    const ProgramResult run = RunOrvex(words, dir.path());
    ASSERT_EQ(run.exit_code, 0) << words[0] << ": " << run.err;
  }
  EXPECT_GE(BestMatch(ReadBack(dir / "apt.png"), receiver::CloudPicture()).correlation, 0.93);
}

// The level the am interface gives a grey sent as level k, with the
// station's built-in black and white: the subcarrier's amplitude as a share
// of white's, on 15 steps. Black's amplitude is 7% of white's, so the darker
// greys read about one level light.
int AmLevel(int k) {
  const double value = k == 0 ? 0 : k == 15 ? 1 : (k + 0.5) / 15;
  const double m = receiver::kAmModulationIndex;
  return static_cast<int>(15 * (1 + m * (2 * value - 1)) / (1 + m));
}

TEST(MeteosatDecodeTest, MeteosatPresetAloneReceivesAnAmFax) {
  // What the preset listens for: 240 lines a minute, the 300 Hz start tone,
  // black phasing, the 450 Hz stop tone; the picture right to left and
  // bottom up, 1:1.
  test_env::TempDir dir;
  receiver::TransmitterParams params;
  params.modulation = receiver::Modulation::kAm;
  params.lines_per_minute = 240;
  params.phasing_colour = receiver::PhasingColour::kBlack;
  params.stop_tone = receiver::StopTone::k450Hz;
  params.snr_db = 20;
  params.random_seed = 1;
  const IndexedPicture chart = ChartTop();
  Status error;
  ASSERT_TRUE((error = receiver::WriteTransmissionWav(dir / "meteosat.wav", params, chart.pixels)))
      << error.text;
  const std::string gif = TestOutputDir() + "/meteosat_preset_am.gif";
  const ProgramResult decoded =
      RunOrvex({"decode", dir / "meteosat.wav", "-o", gif, "--preset", "meteosat"}, dir.path());
  ASSERT_EQ(decoded.exit_code, 0) << decoded.err;
  EXPECT_NE(decoded.err.find("stop tone heard"), std::string::npos) << decoded.err;
  const PictureMatch match =
      MatchPicture(ReadBack(gif).pixels, chart.pixels, {RowIncrementFor(kVgaAspect, 1), true, true},
                   &receiver::kTestChartLayout);
  std::printf("Meteosat-style AM fax: %.1f%% within one level, line start %+d, page %s\n",
              100 * match.within_one_level, match.column_shift, gif.c_str());
  ASSERT_TRUE(match.aligned);
  // Phasing put the line start at the page's edge.
  EXPECT_LE(std::abs(match.column_shift), 2);
  // Every step of both wedges arrives at the level its amplitude stands for.
  ASSERT_EQ(match.wedge_levels.size(), 16u);
  ASSERT_EQ(match.reverse_wedge_levels.size(), 16u);
  for (int k = 0; k < 16; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(match.wedge_levels[static_cast<std::size_t>(k)], AmLevel(k), 1);
    EXPECT_NEAR(match.reverse_wedge_levels[static_cast<std::size_t>(15 - k)], AmLevel(k), 1);
  }
}

}  // namespace
}  // namespace orvex::test
