// The whole road of a picture: the test chart sent by the test transmitter as
// audio, squared onto COM1's DSR line, timed by the edge interrupt, waited
// for (start tone, phasing), drawn by the capture run and ended by the stop
// tone, all on virtual time.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "capture/capture_run.h"
#include "capture/grey_level.h"
#include "capture/receiver_state.h"
#include "capture/sample_stream.h"
#include "capture/signal_watch.h"
#include "platform/display/frame.h"
#include "platform/receiver/sources/replay_source.h"
#include "platform/receiver/transmitter/test_chart.h"
#include "platform/receiver/transmitter/transmitter.h"
#include "screen/display_driver.h"
#include "screen/screen_state.h"
#include "settings/settings_state.h"
#include "support/headless_station.h"

namespace orvex {
namespace {

using receiver::kTestChartHeight;
using receiver::kTestChartLayout;
using receiver::kTestChartWidth;

constexpr double kBlackHz = 1500;
constexpr double kWhiteHz = 2300;
constexpr int kPhasingPulse = 32;  // 5% of a line, white, at the line start
// The clock setting that keeps lines straight on this machine: the timer
// runs at 1193182 Hz and, reloaded with 65535, every 16-bit period across a
// reload counts one tick more (1/65535, 15 ppm). The default 1193180 slants
// the picture by a pixel every 94 lines or so.
constexpr double kStraightClockHz = 1193182.0 * 65536 / 65535;

struct ChartCase {
  double lines_per_minute;
  std::optional<double> snr_db;
  double black_hz = kBlackHz;
  double white_hz = kWhiteHz;
  double receiver_shift_hz = 0;  // receiver's black and white below the transmitter's
  receiver::StopTone stop_tone = receiver::StopTone::k450Hz;
};

struct ChartReception {
  std::uint8_t result = 0xFF;
  bool started = false;    // the start tone was heard and drawing began
  int line_start = 99;     // page column of the chart's column 0 (from the marker edge)
  int phasing_lines = -1;  // phasing lines drawn before the chart
  int lines_received = 0;
  int stop_tone_lines = 0;  // lines received after the chart's last row
  double share_within_one = 0;
  double share_plain_within_one = 0;
  std::array<int, 16> wedge_median{};
  std::string png;
};

// Pixels this far from a change of the chart count as plain.
constexpr int kEdgeMargin = 2;

// The interior of the rising wedge's steps, 4 columns in from each side.
struct TestChartLayoutView {
  // The step (0..15) at a chart column for a page row made of chart rows
  // first..last, or -1 outside the wedge.
  int StepAt(int first_row, int last_row, int column) const {
    const receiver::TestChartLayout& l = kTestChartLayout;
    if (first_row < static_cast<int>(l.wedge_top) || last_row >= static_cast<int>(l.wedge_bottom))
      return -1;
    const int from_left = column - static_cast<int>(l.wedge_left);
    const int width = static_cast<int>(l.wedge_step);
    if (from_left < 0 || from_left >= 16 * width) return -1;
    const int inside = from_left % width;
    return inside >= kInset && inside < width - kInset ? from_left / width : -1;
  }
  static constexpr int kInset = 4;
};

// The expected content of received line `line` at chart column `column`:
// phasing lines first, then the chart; nothing after it.
std::optional<int> SentLevel(const receiver::FaxPicture& chart, int phasing_lines, int line,
                             int column) {
  if (column < 0 || column >= static_cast<int>(kTestChartWidth)) return std::nullopt;
  if (line < phasing_lines) return column < kPhasingPulse ? 15 : 0;
  const int row = line - phasing_lines;
  if (row >= static_cast<int>(kTestChartHeight)) return std::nullopt;
  return chart.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

// The level a page row shows at one column: the first line written, each
// later one averaged in as BlendPixel does. Nothing when a line is not part
// of the chart or its phasing.
std::optional<int> ExpectedPixel(const receiver::FaxPicture& chart, int phasing_lines,
                                 const std::vector<int>& lines, int column) {
  std::optional<int> value;
  for (int line : lines) {
    const std::optional<int> sent = SentLevel(chart, phasing_lines, line, column);
    if (!sent) return std::nullopt;
    value = value ? (*sent + *value + 1) / 2 : *sent;
  }
  return value;
}

display::Frame PageFrame(const test::HeadlessStation& station) {
  display::Frame frame;
  frame.Resize(640, 800);
  for (int y = 0; y < 800; ++y)
    for (int x = 0; x < 640; ++x) {
      const auto grey = static_cast<std::uint8_t>(station.PagePixel(x, y) * 17);
      frame.At(x, y) = display::Rgb{grey, grey, grey};
    }
  return frame;
}

// The first column right of the black marker where the page turns light, in
// rows of plain white chart background (chart rows 2 to 10).
int MarkerEdge(const test::HeadlessStation& station, int first_row) {
  std::vector<int> edges;
  for (int y = first_row + 2; y < first_row + 8; ++y) {
    for (int x = 4; x < 40; ++x) {
      if (station.PagePixel(x, y) > 7) {
        edges.push_back(x);
        break;
      }
    }
  }
  if (edges.empty()) return 99;
  std::sort(edges.begin(), edges.end());
  return edges[edges.size() / 2];
}

// Compares the page with the chart as the row accumulator lays it out; page
// column x shows chart column x - line_start. Column 0 shows the line
// before's last sample and is left out.
void Measure(const test::HeadlessStation& station, const receiver::FaxPicture& chart,
             const std::vector<std::vector<int>>& rows, ChartReception& r) {
  const TestChartLayoutView wedge_area;
  long compared = 0;
  long within_one = 0;
  long plain = 0;
  long plain_within_one = 0;
  std::array<std::vector<int>, 16> wedge;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].front() < r.phasing_lines) continue;
    const int y = static_cast<int>(ImageTop + i);
    for (int x = 1; x < 640; ++x) {
      const int column = x - r.line_start;
      const std::optional<int> expected = ExpectedPixel(chart, r.phasing_lines, rows[i], column);
      if (!expected) continue;
      const int got = station.PagePixel(x, y);
      const bool ok = std::abs(got - *expected) <= 1;
      ++compared;
      within_one += ok;
      // Away from any change of the chart along the line, where the one
      // signal period that every sample measures cannot straddle an edge.
      bool is_plain = true;
      for (int dx = -kEdgeMargin; dx <= kEdgeMargin && is_plain; ++dx) {
        is_plain = ExpectedPixel(chart, r.phasing_lines, rows[i], column + dx) == expected;
      }
      plain += is_plain;
      plain_within_one += is_plain && ok;
      const int step = wedge_area.StepAt(rows[i].front() - r.phasing_lines,
                                         rows[i].back() - r.phasing_lines, column);
      if (step >= 0) wedge[static_cast<std::size_t>(step)].push_back(got);
    }
  }
  r.share_within_one =
      compared ? static_cast<double>(within_one) / static_cast<double>(compared) : 0;
  r.share_plain_within_one =
      plain ? static_cast<double>(plain_within_one) / static_cast<double>(plain) : 0;
  for (std::size_t k = 0; k < 16; ++k) {
    std::vector<int>& v = wedge[k];
    if (v.empty()) continue;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    r.wedge_median[k] = v[v.size() / 2];
  }
}

// The receiver as a station set up for the transmission: start tone,
// white phasing, stop tone, 1:1, left to right and top down.
void SetReceiverFor(const ChartCase& c) {
  ReceiverParams& p = TheReceiverParams;
  p.LinesPerMinute = static_cast<std::uint16_t>(c.lines_per_minute);
  p.ClockFrequency = kStraightClockHz;
  p.BothEdges = false;
  p.ComPort = 1;
  p.CompressionFactor = 1;
  p.RightToLeft = false;
  p.DownToUp = false;
  p.StartToneEnabled = true;
  p.StartToneHz = 300;
  p.PhasingEnabled = true;
  p.PhasingColour = 1;  // white
  p.StopToneEnabled = true;
  p.StopToneHz = c.stop_tone == receiver::StopTone::k200Hz ? 200 : 450;
  p.BlackFrequency = static_cast<std::uint16_t>(std::lround(c.black_hz - c.receiver_shift_hz));
  p.WhiteFrequency = static_cast<std::uint16_t>(std::lround(c.white_hz - c.receiver_shift_hz));
  p.FrequencySpan = static_cast<std::uint16_t>(c.white_hz - c.black_hz);
}

receiver::TransmitterParams TransmitterFor(const ChartCase& c) {
  receiver::TransmitterParams tp;
  tp.lines_per_minute = c.lines_per_minute;
  tp.black_hz = c.black_hz;
  tp.white_hz = c.white_hz;
  tp.phasing_colour = receiver::PhasingColour::kWhite;
  tp.start_tone = true;
  tp.stop_tone = c.stop_tone;
  tp.sample_rate_hz = 11025;
  tp.snr_db = c.snr_db;
  tp.random_seed = 20240601;
  return tp;
}

ChartReception ReceiveChart(const ChartCase& c, const std::string& png_name) {
  ChartReception r;
  test::HeadlessStation station;
  EXPECT_EQ(OpenScreenImage(), 0);
  SetReceiverFor(c);

  Status error;
  const receiver::FaxPicture chart = receiver::TestChart();
  auto transmitter = receiver::Transmitter::Create(TransmitterFor(c), chart, error);
  EXPECT_TRUE(transmitter) << error.text;
  if (!transmitter) return r;
  const receiver::TransmissionTimeline timeline = transmitter->timeline();
  receiver::ReplaySource source("test transmitter", std::move(transmitter),
                                receiver::kPlainSquarer);

  // Where the drawing begins: the first wait for a sample of the first line.
  std::optional<std::uint32_t> samples_at_first_wait;
  pc::MachineTime first_wait_time = 0;
  const int hook = station.machine().AddIdleHook([&] {
    if (!samples_at_first_wait && ImageLines >= 1) {
      samples_at_first_wait = SamplesRead;
      first_wait_time = station.machine().Now();
    }
  });
  const pc::MachineTime connected_at = station.machine().Now();
  source.Connect(station.machine(), station.machine().serial_port(1));
  // A stop tone that is missed still ends the run when the signal runs out.
  SetSourceEndedProbe([](void* s) { return static_cast<receiver::ReplaySource*>(s)->Ended(); },
                      &source);

  std::uint16_t pan_x = 0;
  r.result = Capture(pan_x, CaptureAspect);
  const std::uint32_t samples_at_end = SamplesRead;
  station.machine().RemoveIdleHook(hook);
  SetSourceEndedProbe(nullptr, nullptr);
  source.Disconnect();
  r.started = samples_at_first_wait.has_value();
  r.png = test::WritePngInto(PageFrame(station), test::TestOutputDir(), png_name);
  test::WriteTestPng(station.Frame(), png_name + "_screen");
  if (!r.started) return r;

  // Lines received, and where the first one began on the transmitter's clock.
  const double samples_per_second = PixelsPerLine * c.lines_per_minute / 60;
  const std::uint32_t drawn = samples_at_end - *samples_at_first_wait;
  r.lines_received = static_cast<int>((drawn + PixelsPerLine - 1) / PixelsPerLine);
  const std::uint32_t read_before_wait =
      static_cast<std::uint32_t>(r.lines_received) * PixelsPerLine - drawn;
  const double first_sample_s =
      static_cast<double>(first_wait_time - connected_at) / pc::kNanosPerSecond -
      read_before_wait / samples_per_second;
  r.phasing_lines =
      static_cast<int>(std::lround((timeline.picture_start_s - first_sample_s) / timeline.line_s));
  r.stop_tone_lines = r.lines_received - r.phasing_lines - static_cast<int>(kTestChartHeight);

  const std::vector<std::vector<int>> rows =
      RowsOfLines(r.lines_received, RowIncrementFor(CaptureAspect, 1));
  int chart_top_row = 0;  // the first page row made of chart lines only
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].front() >= r.phasing_lines) {
      chart_top_row = static_cast<int>(ImageTop + i);
      break;
    }
  }
  r.line_start =
      MarkerEdge(station, chart_top_row) - static_cast<int>(kTestChartLayout.marker_right);
  Measure(station, chart, rows, r);
  return r;
}

std::string Describe(const ChartCase& c, const ChartReception& r) {
  char text[512];
  std::snprintf(text, sizeof text,
                "%.0f lpm, SNR %s: result %d, started %d, line start %d, phasing lines %d, "
                "lines %d (stop tone %d), within one level %.2f%% (%.2f%% away from edges), wedge",
                c.lines_per_minute,
                c.snr_db ? (std::to_string(static_cast<int>(*c.snr_db)) + " dB").c_str() : "clean",
                r.result, r.started, r.line_start, r.phasing_lines, r.lines_received,
                r.stop_tone_lines, 100 * r.share_within_one, 100 * r.share_plain_within_one);
  std::string s = text;
  for (int level : r.wedge_median)
    s += " " + std::to_string(level);
  return s + ", page " + r.png;
}

// At 60 lines per minute the 450 Hz stop tone lies above half the sample
// rate (640 a second): its detector step is 360, the reference flips at
// every sample, and one-pixel stripes of a chart sound like it. Stations
// at 60 lines per minute use the 200 Hz stop tone.
receiver::StopTone StopToneFor(double lines_per_minute) {
  return lines_per_minute < 120 ? receiver::StopTone::k200Hz : receiver::StopTone::k450Hz;
}

std::string PngName(const ChartCase& c, const char* suffix) {
  return "received_chart_" + std::to_string(static_cast<int>(c.lines_per_minute)) + "lpm" + suffix;
}

void ExpectStartPhasingAndStop(const ChartReception& r) {
  ASSERT_TRUE(r.started) << "the start tone was not heard";
  EXPECT_EQ(r.result, 0) << "the stop tone should end the run";
  // The run ends with the first whole line of stop tone (or the second,
  // when the first is shared with the chart's last row).
  EXPECT_GE(r.stop_tone_lines, 1);
  EXPECT_LE(r.stop_tone_lines, 2);
  // Phasing put the chart's left edge at the page's left edge.
  EXPECT_LE(std::abs(r.line_start), 2);
}

// Black and white set to the transmitter's frequencies.
class CleanChart : public testing::TestWithParam<double> {};

TEST_P(CleanChart, ArrivesAsSent) {
  ChartCase c{GetParam(), std::nullopt};
  c.stop_tone = StopToneFor(c.lines_per_minute);
  const ChartReception r = ReceiveChart(c, PngName(c, ""));
  RecordProperty("reception", Describe(c, r));
  std::printf("%s\n", Describe(c, r).c_str());
  ExpectStartPhasingAndStop(r);
  // Each sample is the length of one signal period, so next to a change of
  // the picture a pixel takes a level between the two; away from them the
  // levels arrive as sent.
  EXPECT_GE(r.share_plain_within_one, 0.99);
  // At 240 lines per minute a pixel (0.39 ms) is shorter than one period of
  // the black tone (0.67 ms), so every change smears over about two pixels.
  EXPECT_GE(r.share_within_one, c.lines_per_minute > 120 ? 0.93 : 0.95);
  // Greys are sent in the middle of their band, so every step between black
  // and white reads as its own level. The receiver reads frequencies 0.27%
  // low (1190000 / 1193182) and level 15 needs the white frequency itself,
  // so the white step reads 15 only after calibration (below); 14 here.
  for (int k = 0; k < 15; ++k)
    EXPECT_EQ(r.wedge_median[static_cast<std::size_t>(k)], k) << "step " << k;
  EXPECT_GE(r.wedge_median[15], 14);
}

INSTANTIATE_TEST_SUITE_P(LinesPerMinute, CleanChart, testing::Values(60.0, 120.0, 240.0),
                         [](const testing::TestParamInfo<double>& param_info) {
                           return std::to_string(static_cast<int>(param_info.param)) + "lpm";
                         });

TEST(CalibratedChart, EveryWedgeStepAtItsOwnLevel) {
  // Black and white half a level (27 Hz) below the transmitter's, as an
  // operator calibrates on a wedge: white reaches level 15 and every grey
  // stays inside its band.
  ChartCase c{120, std::nullopt};
  c.receiver_shift_hz = (c.white_hz - c.black_hz) / 30;
  const ChartReception r = ReceiveChart(c, PngName(c, "_calibrated"));
  RecordProperty("reception", Describe(c, r));
  std::printf("%s\n", Describe(c, r).c_str());
  ExpectStartPhasingAndStop(r);
  for (int k = 0; k < 16; ++k)
    EXPECT_EQ(r.wedge_median[static_cast<std::size_t>(k)], k);
}

// Noise over the whole audio band: reported, not judged.
class NoisyChart : public testing::TestWithParam<double> {};

TEST_P(NoisyChart, Reports) {
  const ChartCase c{120, GetParam()};
  const ChartReception r = ReceiveChart(
      c, PngName(c, ("_snr" + std::to_string(static_cast<int>(GetParam())) + "db").c_str()));
  RecordProperty("reception", Describe(c, r));
  std::printf("%s\n", Describe(c, r).c_str());
  // The picture's figures are only reported; at 20 dB the tones and the
  // phasing must still be found.
  if (GetParam() >= 20) ExpectStartPhasingAndStop(r);
}

INSTANTIATE_TEST_SUITE_P(Snr, NoisyChart, testing::Values(20.0, 10.0),
                         [](const testing::TestParamInfo<double>& param_info) {
                           return std::to_string(static_cast<int>(param_info.param)) + "dB";
                         });

}  // namespace
}  // namespace orvex
