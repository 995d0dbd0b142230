// A real transmission off the air through the whole audio path: Northwood
// (GYA) on 4608.1 kHz, recorded at 7119 Hz, received with the FAX 120 preset
// (120 lines a minute, 3:4, white phasing) and black 1470 Hz, white 2265 Hz.
// The recording holds the tail of the start tone, 20 s of phasing lines and
// most of a surface prognosis chart; it stops in the middle of the chart.
// OffAirChart receives it through the squarer, as the DOS station did;
// OffAirInterfaces sets the HF interfaces side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "capture/calibration_measure.h"
#include "capture/capture_run.h"
#include "capture/grey_level.h"
#include "capture/receiver_hardware.h"
#include "capture/sample_stream.h"
#include "capture/start_wait.h"
#include "off_air_quality.h"
#include "off_air_reference.h"
#include "platform/receiver/dsp/receiver_interface.h"
#include "platform/receiver/sources/open_source.h"
#include "screen/display_driver.h"
#include "screen/key_read.h"
#include "screen/screen_state.h"
#include "settings/receiver_params.h"
#include "settings/settings_state.h"
#include "support/headless_station.h"
#include "support/off_air_reception.h"
#include "support/phasing_rows.h"

namespace orvex {
namespace {

using test::LevelRows;

// The reference demodulator's picture at the pixels of the received page,
// with its lines laid out and blended as the capture does, its pixels
// `offset` pixels along the line.
LevelRows ReferencePicture(const test::RecordingPhase& phase, const test::OffAirReception& r,
                           std::uint16_t increment, double offset) {
  // The timer, reloaded with 65535 during a reception, counts one tick more
  // in every period across a reload, so the receiver's samples come that
  // much sooner than its clock setting says.
  const double sample_s = r.line_s / PixelsPerLine * (65535.0 / 65536.0);
  const FrequencyScale scale{test::kOffAirBlackHz, test::kOffAirWhiteHz,
                             test::kOffAirWhiteHz - test::kOffAirBlackHz};
  constexpr double kReading = 1190000.0 / 1193182.0;  // the receiver reads 0.27% low
  const auto rows = RowsOfLines(static_cast<int>(r.rows.size()) * 2, increment);
  LevelRows reference(r.rows.size(), std::vector<std::uint8_t>(PixelsPerLine, 0));
  for (std::size_t y = 0; y < r.rows.size(); ++y) {
    for (int x = 1; x < PixelsPerLine; ++x) {
      // Pixel x shows the sample read at the step before.
      int level = -1;
      for (int line : rows[y]) {
        const double t = r.draw_start_s + (line * PixelsPerLine + x - 1 + offset) * sample_s;
        const double f = phase.FrequencyAround(t, sample_s) * kReading;
        const int sent = FrequencyToLevel(static_cast<std::uint16_t>(std::clamp(f, 0.0, 65535.0)),
                                          scale, static_cast<std::uint16_t>(MaxColour));
        level = level < 0 ? sent : (sent + level + 1) / 2;
      }
      reference[y][static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(level);
    }
  }
  return reference;
}

// The received page against the reference, from row `first_row` on.
test::ReferenceMatch MatchReference(const LevelRows& reference, const LevelRows& received,
                                    std::size_t first_row, double offset) {
  test::ReferenceMatch m;
  m.offset_pixels = offset;
  long compared = 0, within = 0, error = 0, paper = 0, dots = 0, ink = 0, lost = 0;
  for (std::size_t y = first_row; y < received.size(); ++y) {
    for (std::size_t x = 1; x < static_cast<std::size_t>(PixelsPerLine); ++x) {
      const int level = reference[y][x];
      const int got = received[y][x];
      ++compared;
      within += std::abs(got - level) <= 1;
      error += std::abs(got - level);
      if (level >= 13) {
        ++paper;
        dots += got <= 9;
      }
      if (level <= 4) {
        ++ink;
        lost += got >= 12;
      }
    }
  }
  if (compared == 0 || paper == 0 || ink == 0) return m;
  m.within_one = static_cast<double>(within) / static_cast<double>(compared);
  m.mean_error = static_cast<double>(error) / static_cast<double>(compared);
  m.added_dots = static_cast<double>(dots) / static_cast<double>(paper);
  m.lost_ink = static_cast<double>(lost) / static_cast<double>(ink);
  return m;
}

struct PlacedReference {
  test::ReferenceMatch match;
  LevelRows picture;
};

// The reference placed where it matches the received page best, within two
// pixels: the receiver's sample is the signal period that runs out at the
// sample time, not one centred on it, and every interface delays the signal
// a little.
PlacedReference BestReference(const test::RecordingPhase& phase, const test::OffAirReception& r,
                              std::uint16_t increment, std::size_t first_row, double step) {
  PlacedReference best;
  for (double offset = -2; offset <= 2; offset += step) {
    LevelRows picture = ReferencePicture(phase, r, increment, offset);
    const test::ReferenceMatch m = MatchReference(picture, r.rows, first_row, offset);
    if (m.within_one > best.match.within_one) best = {m, std::move(picture)};
  }
  return best;
}

int Median(std::vector<int> values) {
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2),
                   values.end());
  return values[values.size() / 2];
}

class OffAirChart : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string path = test::OffAirRecordingPath(ORVEX_RECORDINGS_DIR);
    if (path.empty()) return;
    test::HeadlessStation station;
    if (OpenScreenImage() != 0) return;
    test::SetFax120Receiver(test::kOffAirBlackHz, test::kOffAirWhiteHz);
    increment_ = RowIncrementFor(CaptureAspect, TheReceiverParams.CompressionFactor);
    reception_ = new test::OffAirReception(
        test::ReceiveOffAir(station, path, receiver::InterfaceKind::kSquarer));
    png_ = test::WriteTestPng(test::RowsFrame(reception_->rows), "off_air_page");
  }
  static void TearDownTestSuite() {
    delete reception_;
    reception_ = nullptr;
  }
  void SetUp() override {
    if (test::OffAirRecordingMissing(ORVEX_RECORDINGS_DIR))
      GTEST_SKIP() << "no off-air recording in " << ORVEX_RECORDINGS_DIR
                   << " (the recordings folder is not part of the project)";
    ASSERT_TRUE(reception_) << "the screen image did not open";
    ASSERT_TRUE(reception_->error.empty()) << reception_->error;
  }

  static test::OffAirReception* reception_;
  static std::uint16_t increment_;
  static std::string png_;
};

test::OffAirReception* OffAirChart::reception_ = nullptr;
std::uint16_t OffAirChart::increment_ = 0;
std::string OffAirChart::png_;

TEST_F(OffAirChart, StartsOnTheToneAndPhasingAndDrawsEveryLine) {
  const test::OffAirReception& r = *reception_;
  EXPECT_TRUE(r.start_tone_heard) << "the start tone's tail was not heard";
  EXPECT_TRUE(r.phasing_recognised) << "no phasing line recognised";
  // Recognised at a pulse within the first lines of the phasing, which
  // begins 4 s into the recording: twenty lines and a sample before the
  // drawing began.
  const double recognised_s = r.draw_start_s - (kPhasingSkipLines + 1.0 / PixelsPerLine) * r.line_s;
  std::printf("phasing recognised %.2f s into the recording, after %u samples of waiting\n",
              recognised_s, r.phasing_wait_samples);
  EXPECT_GT(recognised_s, 4.0);
  EXPECT_LT(recognised_s, 6.0);
  // The end of the recording ends the run like Enter and keeps the picture.
  EXPECT_EQ(r.result, kKeyEnter);

  // Every line the recording holds after the phasing skip (the last one
  // only in part) is drawn: the rows the accumulator opens for them.
  const double lines_held = (r.recording_s - r.draw_start_s) / r.line_s;
  const int expected_rows =
      static_cast<int>(RowsOfLines(static_cast<int>(std::ceil(lines_held)), increment_).size());
  RecordProperty("lines", std::to_string(lines_held));
  std::printf(
      "drawing began %.2f s into the recording; %.2f lines held; %d rows expected, %d "
      "opened; page %s\n",
      r.draw_start_s, lines_held, expected_rows, r.image_lines, png_.c_str());
  EXPECT_GT(lines_held, 320);  // 177.5 s - 14 s of tone and phasing
  EXPECT_NEAR(r.image_lines, expected_rows, 1);
  EXPECT_EQ(r.rows.size(), r.image_lines);
}

TEST_F(OffAirChart, LinesBeginOnThePhasingPulse) {
  // The phasing lines sent after the skip stand at the top of the page:
  // the white pulse at each line start begins within 3 pixels of column 0.
  const test::PhasingRows top = test::TopPhasingRows(reception_->rows);
  ASSERT_GE(top.rows, 8) << "page " << png_;
  const int start = Median(top.pulse_starts);
  std::printf("%d phasing rows at the top, pulse from column %d\n", top.rows, start);
  EXPECT_LE(std::abs(start), 3);
  // The recording's lines are a little shorter than the receiver's (its
  // sound card's clock), so the pulse creeps left by a pixel in 20 lines.
  for (int s : top.pulse_starts)
    EXPECT_LE(std::abs(s - start), 2) << "the phasing rows should stand nearly straight";
}

TEST_F(OffAirChart, LooksLikeAChart) {
  // Below the phasing rows and the chart's top border. The paper reads
  // partly 14: the receiver reads every frequency 0.27% low and level 15
  // needs the white frequency itself. The dark pixels in the paper include
  // the chart's own dotted lines; an ideal demodulator of this recording
  // shows as many.
  const std::size_t chart_top =
      static_cast<std::size_t>(test::TopPhasingRows(reception_->rows).rows) + 4;
  const test::ChartQuality q = test::MeasureChart(reception_->rows, chart_top);
  RecordProperty("quality", test::Describe(q));
  std::printf("%s\n", test::Describe(q).c_str());
  EXPECT_GT(q.paper_pixels, 50000);
  EXPECT_GE(q.paper_white, 0.5);
  EXPECT_GE(q.paper_light, 0.95);
  EXPECT_LE(q.dark_dots, 0.006);
  EXPECT_LE(q.grey_dots, 0.006);
  EXPECT_GT(q.ink_crossings, 2500);
  EXPECT_GE(q.ink_black, 0.3);
  EXPECT_GE(q.ink_sharp, 0.5);
}

TEST_F(OffAirChart, HoldsWhatTheSignalHolds) {
  // Against an ideal demodulator of the same recording: the squarer and
  // the edge timing add few stray dots to the paper and lose little of the ink.
  const test::RecordingPhase phase =
      test::RecordingPhase::Of(test::OffAirRecordingPath(ORVEX_RECORDINGS_DIR));
  ASSERT_FALSE(phase.empty());
  const std::size_t chart_top =
      static_cast<std::size_t>(test::TopPhasingRows(reception_->rows).rows) + 4;
  constexpr double kOffsetStep = 0.25;
  const test::ReferenceMatch best =
      BestReference(phase, *reception_, increment_, chart_top, kOffsetStep).match;
  char text[256];
  std::snprintf(text, sizeof text,
                "against the reference (at %+.2f px): within one level %.2f%%, mean error %.3f, "
                "stray dots added to the paper %.3f%%, ink lost %.2f%%",
                best.offset_pixels, 100 * best.within_one, best.mean_error, 100 * best.added_dots,
                100 * best.lost_ink);
  RecordProperty("reference", text);
  std::printf("%s\n", text);
  EXPECT_LE(std::abs(best.offset_pixels), 1.0);
  EXPECT_GE(best.within_one, 0.9);
  EXPECT_LE(best.added_dots, 0.005);
  EXPECT_LE(best.lost_ink, 0.1);
}

// The recording through the squarer, fm and hf, each against the reference
// placed where it fits best: fm adds far fewer stray dots to the paper than
// the squarer, but its thin lines come out lighter. Many of them pass
// through deep dips of the signal's amplitude, where the audio's phase
// slips back by half a cycle: the squarer's comparator misses crossings
// there and reads dark, fm keeps every step within the band and reads
// paper. hf follows the phase through the dips with a linear-phase filter,
// and keeps both: the squarer's ink and fm's clean paper.
TEST(OffAirInterfaces, HfAgainstFmAndTheSquarer) {
  const std::string path = test::OffAirRecordingPath(ORVEX_RECORDINGS_DIR);
  if (test::OffAirRecordingMissing(ORVEX_RECORDINGS_DIR))
    GTEST_SKIP() << "no off-air recording in " << ORVEX_RECORDINGS_DIR;
  const test::RecordingPhase phase = test::RecordingPhase::Of(path);
  ASSERT_FALSE(phase.empty());
  struct Result {
    test::ReferenceMatch match;
    test::LineInk ink;
    test::ChartQuality quality;
  };
  std::map<receiver::InterfaceKind, Result> results;
  for (const receiver::InterfaceKind kind :
       {receiver::InterfaceKind::kSquarer, receiver::InterfaceKind::kFm,
        receiver::InterfaceKind::kHf}) {
    test::HeadlessStation station;
    ASSERT_EQ(OpenScreenImage(), 0);
    test::SetFax120Receiver(test::kOffAirBlackHz, test::kOffAirWhiteHz);
    const std::uint16_t increment =
        RowIncrementFor(CaptureAspect, TheReceiverParams.CompressionFactor);
    const test::OffAirReception r = test::ReceiveOffAir(station, path, kind);
    ASSERT_TRUE(r.error.empty()) << r.error;
    const std::string name(receiver::InterfaceName(kind));
    test::WriteTestPng(test::RowsFrame(r.rows), "off_air_page_" + name);
    const std::size_t chart_top = static_cast<std::size_t>(test::TopPhasingRows(r.rows).rows) + 4;
    constexpr double kOffsetStep = 0.05;
    const PlacedReference best = BestReference(phase, r, increment, chart_top, kOffsetStep);
    const Result result{best.match, test::InkAtReferenceLines(best.picture, r.rows, chart_top),
                        test::MeasureChart(r.rows, chart_top)};
    std::printf(
        "%-7s against the reference (at %+.2f px): within one level %.2f%%, stray dots added to "
        "the paper %.3f%%, ink lost %.2f%%; at its %ld line crossings %.1f%% of its ink, "
        "darkest %.2f (reference %.2f); %s\n",
        name.c_str(), result.match.offset_pixels, 100 * result.match.within_one,
        100 * result.match.added_dots, 100 * result.match.lost_ink, result.ink.crossings,
        100 * result.ink.ink_share, result.ink.received_darkest, result.ink.reference_darkest,
        test::Describe(result.quality).c_str());
    results[kind] = result;
  }
  const Result& squarer = results[receiver::InterfaceKind::kSquarer];
  const Result& fm = results[receiver::InterfaceKind::kFm];
  const Result& hf = results[receiver::InterfaceKind::kHf];
  EXPECT_LT(fm.match.added_dots, squarer.match.added_dots / 2);
  // hf: at least 97% of the ink at line crossings, at most 0.1% of the
  // paper dotted, and no lighter lines or more dots than the others.
  EXPECT_GE(hf.ink.ink_share, 0.97);
  EXPECT_LE(hf.match.added_dots, 0.001);
  EXPECT_GT(hf.ink.ink_share, fm.ink.ink_share);
  EXPECT_LT(hf.match.added_dots, squarer.match.added_dots / 2);
  EXPECT_GE(hf.match.within_one, std::max(fm.match.within_one, squarer.match.within_one));
  EXPECT_GT(hf.quality.ink_crossings, 2500);
  EXPECT_GE(fm.match.within_one, 0.9);
  // The lines stay lines: most of their ink, and as many line crossings in
  // the picture's own measure as a chart needs.
  EXPECT_GE(fm.ink.ink_share, 0.8);
  EXPECT_GT(fm.quality.ink_crossings, 2500);
  EXPECT_GE(fm.quality.ink_black, 0.3);
  EXPECT_GE(fm.quality.ink_sharp, 0.5);
}

// The automatic calibration on lines of the chart: it estimates black and
// white from each line's extremes, so it lands beside the transmission's
// 1470 and 2265 Hz, and moves both 200 Hz inwards.
TEST(OffAirCalibration, AutoCalibrateOnChartLines) {
  const std::string path = test::OffAirRecordingPath(ORVEX_RECORDINGS_DIR);
  if (test::OffAirRecordingMissing(ORVEX_RECORDINGS_DIR))
    GTEST_SKIP() << "no off-air recording in " << ORVEX_RECORDINGS_DIR;
  test::HeadlessStation station;
  ASSERT_EQ(OpenScreenImage(), 0);
  test::SetFax120Receiver(test::kOffAirBlackHz, test::kOffAirWhiteHz);
  receiver::OpenedSource opened = receiver::OpenSignalSource(
      {receiver::SourceKind::kAudioFile, path, 0}, receiver::SourceOptions{});
  ASSERT_TRUE(opened.status.text.empty()) << opened.status.text;
  opened.source->Connect(station.machine(), station.machine().SerialDsrLine(1));
  const ReceiverParams& p = TheReceiverParams;
  StartReceiver(p.ClockFrequency, p.LinesPerMinute, p.BothEdges, p.PhasingColour, p.ComPort,
                PixelsPerLine - 1, static_cast<std::uint16_t>(test::kPageHeight - 1 - MaxOriginY));
  // 30 s in, well inside the chart.
  constexpr int kSkipSeconds = 30;
  for (int i = 0; i < kSkipSeconds * 2 * PixelsPerLine; ++i)
    ReadFrequency();
  constexpr int kLines = 20;
  std::vector<int> blacks, whites, measured_blacks, measured_whites;
  for (int line = 0; line < kLines; ++line) {
    const AutoCalibration a = AutoCalibrate();
    blacks.push_back(a.frequencies.black_hz);
    whites.push_back(a.frequencies.white_hz);
    const CalibrationFrequencies m = MeasureLine();
    measured_blacks.push_back(m.black_hz);
    measured_whites.push_back(m.white_hz);
  }
  StopReceiver();
  opened.source->Disconnect();

  std::string text = "AutoCalibrate (black/white Hz):";
  for (int i = 0; i < kLines; ++i)
    text += " " + std::to_string(blacks[static_cast<std::size_t>(i)]) + "/" +
            std::to_string(whites[static_cast<std::size_t>(i)]);
  text += "; MeasureLine:";
  for (int i = 0; i < kLines; ++i)
    text += " " + std::to_string(measured_blacks[static_cast<std::size_t>(i)]) + "/" +
            std::to_string(measured_whites[static_cast<std::size_t>(i)]);
  RecordProperty("calibration", text);
  std::printf("%s\n", text.c_str());
  const int black = Median(blacks);
  const int white = Median(whites);
  std::printf("median AutoCalibrate: black %d Hz, white %d Hz\n", black, white);
  // Each extreme pulls its estimate half-way towards it, so a line's
  // estimates lie beyond the transmission's black and white (about 1300 and
  // 2600 Hz here); moved 200 Hz inwards, black lands near 1470 Hz and white
  // well above 2265 Hz, where the paper would read a light grey.
  EXPECT_GT(black, 1300);
  EXPECT_LT(black, 1750);
  EXPECT_GT(white, 2200);
  EXPECT_LT(white, 2700);
}

}  // namespace
}  // namespace orvex
