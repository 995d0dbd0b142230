// The survey of the test transmitter's audio, squared as a recording is:
// every line rate, sample rate and phasing colour, clock errors, noise and
// both start tones.
#include "decode/signal_survey.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/receiver/dsp/band_pass.h"
#include "platform/receiver/dsp/squarer.h"
#include "platform/receiver/transmitter/test_chart.h"
#include "platform/receiver/transmitter/transmitter.h"

namespace orvex {
namespace {

// One transmission to send and survey. Rows may stop early: the start tone is then 300 Hz and the
// phasing 30 s.
struct Case {
  const char* name;
  double lpm;
  double rate_hz;
  receiver::PhasingColour colour;
  double ppm;
  std::optional<double> snr_db;
  double start_tone_hz = 300;  // 0: none
  double phasing_s = 30;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the struct's
// raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

// The chart's line-start marker makes phasing of every picture line; a
// wedge from black to white across each line does not.
receiver::FaxPicture Wedges() {
  receiver::FaxPicture picture;
  picture.width = receiver::kTestChartWidth;
  std::vector<std::uint8_t> row(picture.width);
  // Multiplying before dividing keeps the integer steps: x stops at size - 1, so the quotient
  // starts at 0 and stays below kWhiteLevel + 1.
  for (std::size_t x = 0; x < row.size(); ++x)
    row[x] = static_cast<std::uint8_t>(x * (receiver::kWhiteLevel + 1) / row.size());
  picture.rows.assign(200, row);
  return picture;
}

// Sends the case, squares the audio block by block, collects the edges in one track and surveys it
// once at the end. A case without phasing gets the wedge as its picture, so that its lines do not
// pass for phasing.
SignalSurvey Survey(const Case& c, double seconds) {
  receiver::TransmitterParams params;
  params.lines_per_minute = c.lpm;
  params.sample_rate_hz = c.rate_hz;
  params.phasing_colour = c.colour;
  params.clock_error_ppm = c.ppm;
  params.snr_db = c.snr_db;
  params.random_seed = 1;
  params.start_tone = c.start_tone_hz > 0;
  if (params.start_tone) params.start_tone_hz = c.start_tone_hz;
  params.phasing_s = c.phasing_s;
  Status error;
  auto transmitter = receiver::Transmitter::Create(
      params, c.phasing_s > 0 ? receiver::TestChart() : Wedges(), error);
  EXPECT_TRUE(transmitter) << error.text;
  if (!transmitter) return {};
  receiver::Squarer squarer({.sample_rate_hz = c.rate_hz, .band = receiver::FaxBand(1500, 2300)});
  ReadingTrack track(c.rate_hz, false);
  std::vector<float> block(4096);
  std::vector<receiver::SquaredEdge> edges;
  // Whole blocks are asked for, so the audio may run past the given time: 45 s at 8000 Hz is
  // 360000 samples, and 88 full blocks give 360448.
  for (double read = 0; read < seconds * c.rate_hz;) {
    const std::size_t got = transmitter->Read(block);
    read += static_cast<double>(got);
    edges.clear();
    squarer.Process(std::span<const float>(block.data(), got), edges);
    for (const receiver::SquaredEdge& edge : edges)
      track.AddEdge(edge.sample_position, edge.high);
  }
  return SurveySignal(track);
}

class SurveyOfTheTransmitter : public ::testing::TestWithParam<Case> {};

TEST_P(SurveyOfTheTransmitter, FindsWhatWasSent) {
  const Case& c = GetParam();
  // 45 s covers 5 s of start tone, 30 s of phasing and some picture, so the phasing ends within
  // the audio and wants_more is expected to be false.
  const SignalSurvey survey = Survey(c, 45);
  if (c.start_tone_hz > 0) {
    ASSERT_TRUE(survey.start_tone);
    EXPECT_EQ(survey.start_tone->tone_hz, c.start_tone_hz);
  } else {
    EXPECT_FALSE(survey.start_tone);
  }
  EXPECT_FALSE(survey.apt_sync);
  ASSERT_TRUE(survey.phasing);
  const PhasingLines& p = *survey.phasing;
  // The nominal rate must match exactly; a clock error has to show in line_cells instead.
  EXPECT_EQ(p.lines_per_minute, c.lpm);
  EXPECT_EQ(p.pulse_colour, c.colour == receiver::PhasingColour::kWhite ? 1 : 0);
  // A transmitter clock running fast makes its lines short.
  const double sent_line_s = 60 / c.lpm / (1 + c.ppm * 1e-6);
  // At 120 lines per minute and -50 ppm a line lasts 0.5 / 0.99995, about 0.500025 s. The measured
  // line is compared with that, not with the nominal 0.5 s, so 0 means the clock error was found
  // in full.
  const double ppm_off = (p.line_cells / kTrackRateHz / sent_line_s - 1) * 1e6;
  // The 10 dB case may be off by 10 ppm; the 20 dB case is held to 5 like those without noise.
  EXPECT_NEAR(ppm_off, 0, c.snr_db && *c.snr_db < 15 ? 10 : 5);
  const double start_s = c.start_tone_hz > 0 ? 5 : 0;
  EXPECT_NEAR(p.first_pulse_cell / kTrackRateHz, start_s, 0.003);
  // 1500 and 2300 Hz read 0.27% low: 1496 and 2294, one tick inwards.
  ASSERT_TRUE(survey.levels);
  EXPECT_TRUE(survey.levels_of_phasing);
  EXPECT_NEAR(survey.levels->black_hz, 1498, 6);
  EXPECT_NEAR(survey.levels->white_hz, 2289, 6);
  EXPECT_FALSE(survey.wants_more);
}

using receiver::PhasingColour;
// The names become part of the test names, where GoogleTest accepts letters, digits and
// underscores. The empty braces stand for no noise level, and a number after them is the start
// tone, 0 for none.
INSTANTIATE_TEST_SUITE_P(
    Transmissions, SurveyOfTheTransmitter,
    ::testing::Values(Case{"60_8000_white_plus50", 60, 8000, PhasingColour::kWhite, 50, {}},
                      Case{"120_11025_black_minus50", 120, 11025, PhasingColour::kBlack, -50, {}},
                      Case{"240_48000_white", 240, 48000, PhasingColour::kWhite, 0, {}},
                      Case{"240_8000_black_plus50", 240, 8000, PhasingColour::kBlack, 50, {}},
                      Case{"120_8000_white_20dB", 120, 8000, PhasingColour::kWhite, 0, 20.0},
                      Case{"240_11025_black_10dB", 240, 11025, PhasingColour::kBlack, 0, 10.0},
                      Case{"120_11025_IOC288", 120, 11025, PhasingColour::kWhite, 0, {}, 675},
                      Case{"120_11025_no_start_tone", 120, 11025, PhasingColour::kWhite, 0, {}, 0}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

// Before the phasing lines have ended the survey wants more of the input;
// without phasing, black and white come from the picture's extremes.
TEST(SignalSurvey, WantsMoreUntilThePhasingHasEnded) {
  const Case c{"120", 120, 11025, PhasingColour::kWhite, 0, {}};
  // 20 s ends while the phasing, sent from 5 s to 35 s, is still running.
  EXPECT_TRUE(Survey(c, 20).wants_more);
  const SignalSurvey no_phasing =
      Survey({"no phasing", 120, 11025, PhasingColour::kWhite, 0, {}, 300, 0}, 30);
  EXPECT_FALSE(no_phasing.phasing);
  ASSERT_TRUE(no_phasing.start_tone);
  ASSERT_TRUE(no_phasing.levels);
  EXPECT_FALSE(no_phasing.levels_of_phasing);
  EXPECT_NEAR(no_phasing.levels->black_hz, 1496, 10);
  EXPECT_NEAR(no_phasing.levels->white_hz, 2294, 10);
}

// The track never gets an edge, so there are no readings to find anything in.
TEST(SignalSurvey, SilenceTellsNothing) {
  ReadingTrack track(8000, false);
  const SignalSurvey survey = SurveySignal(track);
  EXPECT_FALSE(survey.start_tone);
  EXPECT_FALSE(survey.phasing);
  EXPECT_FALSE(survey.levels);
}

}  // namespace
}  // namespace orvex
