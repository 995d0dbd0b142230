// A polar satellite's APT through the am interface, surveyed as a decode's
// look-ahead does: its sync lines are found, with the transmission's own
// line period to a few parts per million, and never taken for fax phasing
// lines, whatever the picture (a dark one turns every sync B and its space
// into a white "pulse" at 120 lines a minute, a light one every space A
// into a black one). Nor is HF fax taken for APT, also deep in noise.
#include "decode/apt_sync_survey.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "decode/auto_receiver.h"
#include "decode/receiver_options.h"
#include "decode/signal_survey.h"
#include "decode/straight_clock.h"
#include "platform/receiver/dsp/receiver_interface.h"
#include "platform/receiver/transmitter/cloud_picture.h"
#include "platform/receiver/transmitter/test_chart.h"
#include "platform/receiver/transmitter/transmitter.h"
#include "platform/status/status.h"
#include "settings/settings_record.h"

namespace orvex {
namespace {

enum class Picture { kClouds, kChart, kBlack, kGrey, kWhite };

receiver::FaxPicture PictureOf(Picture which) {
  if (which == Picture::kClouds) return receiver::CloudPicture();
  if (which == Picture::kChart) return receiver::TestChart();
  const auto level = static_cast<std::uint8_t>(which == Picture::kBlack  ? 0
                                               : which == Picture::kGrey ? 8
                                                                         : 15);
  receiver::FaxPicture flat;
  flat.width = 640;
  flat.rows.assign(150, std::vector<std::uint8_t>(flat.width, level));
  return flat;
}

struct AptCase {
  const char* name;
  Picture picture;
  double rate_hz;
  double ppm;
  std::optional<double> snr_db;
};

void PrintTo(const AptCase& c, std::ostream* out) {
  *out << c.name;
}

SignalSurvey SurveyOfApt(const AptCase& c, double seconds) {
  receiver::TransmitterParams params = receiver::AptTransmitter();
  params.sample_rate_hz = c.rate_hz;
  params.clock_error_ppm = c.ppm;
  params.snr_db = c.snr_db;
  params.random_seed = 1;
  Status error;
  auto transmitter = receiver::Transmitter::Create(params, PictureOf(c.picture), error);
  EXPECT_TRUE(transmitter) << error.text;
  if (!transmitter) return {};
  auto interface =
      receiver::MakeReceiverInterface({.kind = receiver::InterfaceKind::kAm}, c.rate_hz);
  ReadingTrack track(c.rate_hz, false);
  std::vector<float> block(4096);
  std::vector<receiver::SquaredEdge> edges;
  for (double read = 0; read < seconds * c.rate_hz;) {
    const std::size_t got = transmitter->Read(block);
    if (got == 0) break;
    read += static_cast<double>(got);
    edges.clear();
    interface->Process(std::span<const float>(block.data(), got), edges);
    for (const receiver::SquaredEdge& edge : edges)
      track.AddEdge(edge.sample_position, edge.high);
  }
  return SurveySignal(track);
}

class AptSurvey : public ::testing::TestWithParam<AptCase> {};

TEST_P(AptSurvey, FindsTheSyncLinesAndNoPhasing) {
  const AptCase& c = GetParam();
  const SignalSurvey survey = SurveyOfApt(c, 60);
  EXPECT_FALSE(survey.phasing);
  EXPECT_FALSE(survey.start_tone);
  ASSERT_TRUE(survey.apt_sync);
  const AptSyncLines& apt = *survey.apt_sync;
  // Nearly every line of the minute; a transmitter clock running fast
  // makes its lines short.
  EXPECT_GE(apt.lines, 110u);
  const double sent_line_s = 0.5 / (1 + c.ppm * 1e-6);
  const double ppm_off = (apt.line_cells / kTrackRateHz / sent_line_s - 1) * 1e6;
  EXPECT_NEAR(ppm_off, 0, 5);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, AptSurvey,
    ::testing::Values(AptCase{"clouds_11025", Picture::kClouds, 11025, 0, {}},
                      AptCase{"chart_11025", Picture::kChart, 11025, 0, {}},
                      AptCase{"black_11025", Picture::kBlack, 11025, 0, {}},
                      AptCase{"grey_48000", Picture::kGrey, 48000, 0, {}},
                      AptCase{"white_8000", Picture::kWhite, 8000, 0, {}},
                      AptCase{"clouds_11025_fast_700ppm", Picture::kClouds, 11025, 700, {}},
                      AptCase{"black_11025_slow_300ppm", Picture::kBlack, 11025, -300, {}},
                      AptCase{"clouds_11025_15dB", Picture::kClouds, 11025, 0, 15.0},
                      AptCase{"chart_48000_15dB", Picture::kChart, 48000, 0, 15.0}),
    [](const ::testing::TestParamInfo<AptCase>& param) { return std::string(param.param.name); });

struct HfCase {
  const char* name;
  double lpm;
  std::optional<double> snr_db;
  receiver::InterfaceKind interface;
  std::uint32_t seed;
};

void PrintTo(const HfCase& c, std::ostream* out) {
  *out << c.name;
}

class HfFax : public ::testing::TestWithParam<HfCase> {};

TEST_P(HfFax, IsNoApt) {
  // The test chart with its phasing lines and its line-start marker, clean
  // and deep in noise, where bursts of noise now and then line up a line
  // apart.
  const HfCase& c = GetParam();
  receiver::TransmitterParams params;
  params.lines_per_minute = c.lpm;
  params.snr_db = c.snr_db;
  params.random_seed = c.seed;
  Status error;
  auto transmitter = receiver::Transmitter::Create(params, receiver::TestChart(), error);
  ASSERT_TRUE(transmitter) << error.text;
  auto interface = receiver::MakeReceiverInterface({.kind = c.interface}, params.sample_rate_hz);
  ReadingTrack track(params.sample_rate_hz, false);
  std::vector<float> block(4096);
  std::vector<receiver::SquaredEdge> edges;
  for (double read = 0; read < 60 * params.sample_rate_hz;) {
    const std::size_t got = transmitter->Read(block);
    if (got == 0) break;
    read += static_cast<double>(got);
    edges.clear();
    interface->Process(std::span<const float>(block.data(), got), edges);
    for (const receiver::SquaredEdge& edge : edges)
      track.AddEdge(edge.sample_position, edge.high);
  }
  EXPECT_FALSE(SurveySignal(track).apt_sync);
}

using receiver::InterfaceKind;
INSTANTIATE_TEST_SUITE_P(
    Interfaces, HfFax,
    ::testing::Values(HfCase{"squarer_120_clean", 120, {}, InterfaceKind::kSquarer, 1},
                      HfCase{"squarer_120_0dB", 120, 0.0, InterfaceKind::kSquarer, 1},
                      HfCase{"squarer_240_0dB", 240, 0.0, InterfaceKind::kSquarer, 2},
                      HfCase{"squarer_120_3dB", 120, 3.0, InterfaceKind::kSquarer, 1},
                      HfCase{"fm_120_0dB", 120, 0.0, InterfaceKind::kFm, 1},
                      HfCase{"fm_120_0dB_seed2", 120, 0.0, InterfaceKind::kFm, 2},
                      HfCase{"fm_240_0dB", 240, 0.0, InterfaceKind::kFm, 1},
                      HfCase{"fm_120_minus3dB", 120, -3.0, InterfaceKind::kFm, 2},
                      HfCase{"hf_120_0dB", 120, 0.0, InterfaceKind::kHf, 1},
                      HfCase{"hf_240_0dB", 240, 0.0, InterfaceKind::kHf, 2}),
    [](const ::testing::TestParamInfo<HfCase>& param) { return std::string(param.param.name); });

TEST(AptClock, ComesFromTheSyncLinePeriodAtTheSatellitesRate) {
  // --preset polar: 120 lines a minute given, the clock left to auto.
  ReceiverFields given;
  given.set();
  given.reset(Bit(ReceiverField::kClock));
  SettingsRecord s = DefaultSettings();
  s.LinesPerMinuteIndex = 1;  // 120
  const SignalSurvey survey = SurveyOfApt({"fast", Picture::kClouds, 11025, 700, {}}, 60);
  const AutoSettled settled = SettleReceiver(survey, 11025, given, "", s);
  const std::optional<std::int32_t> straight = StraightClock(0.5 / (1 + 700e-6), 120);
  ASSERT_TRUE(straight);
  EXPECT_NEAR(s.InternalClock, *straight, 2);
  EXPECT_EQ(settled.line,
            "auto: clock " + std::to_string(s.InternalClock) + " (from the APT sync lines)");
  // At another line rate the sync lines give no clock: the station's stays.
  SettingsRecord t = DefaultSettings();
  t.LinesPerMinuteIndex = 2;  // 240
  const std::int32_t before = t.InternalClock;
  SettleReceiver(survey, 11025, given, "", t);
  EXPECT_EQ(t.InternalClock, before);
}

}  // namespace
}  // namespace orvex
