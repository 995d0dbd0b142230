/*
 * Checks transmissions in two ways: by asking the Transmitter what frequency, envelope or value is
 * due at a given time, and by measuring the samples it delivers. For FM, SquareAll turns the
 * samples into timed edges, from which MeanFrequency reads the pitch of a stretch and ColourRuns
 * rebuilds the black and white runs. For AM, PeakAt measures the amplitude. The noise tests
 * instead compare two transmitters sample by sample.
 */
#include "platform/receiver/transmitter/transmitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/receiver/edge_timing.h"
#include "platform/receiver/transmitter/apt_line.h"
#include "platform/receiver/transmitter/test_chart.h"

namespace orvex::receiver {
namespace {

using testing::EdgeFrequencies;
using testing::MeanFrequency;
using testing::Ms;
using testing::SquareAll;
using testing::TimedEdge;

// Only the picture: no tones, no phasing.
TransmitterParams PictureOnly() {
  // With no start tone and no phasing the picture begins at time 0, so tests can work out a
  // pixel's time from its row and column alone.
  TransmitterParams p;
  p.start_tone = false;
  p.phasing_s = 0;
  p.stop_tone = StopTone::kOff;
  p.random_seed = 1;
  return p;
}

// The picture is taken by value and moved on, so a caller's own picture stays usable. If Create
// refuses, its error text appears in the test failure.
std::unique_ptr<Transmitter> Make(const TransmitterParams& params, FaxPicture picture) {
  Status error;
  auto transmitter = Transmitter::Create(params, std::move(picture), error);
  EXPECT_TRUE(transmitter) << error.text;
  return transmitter;
}

// One row in which the column number is also the grey level, 0 to 15.
FaxPicture Ramp() {
  FaxPicture ramp{16, {std::vector<std::uint8_t>(16)}};
  for (std::uint8_t k = 0; k < 16; ++k)
    ramp.rows[0][k] = k;
  return ramp;
}

class TransmitterLineTest : public ::testing::TestWithParam<double> {};

TEST_P(TransmitterLineTest, EachPixelSpanCarriesItsLevelsFrequency) {
  TransmitterParams params = PictureOnly();
  params.sample_rate_hz = GetParam();
  params.lines_per_minute = 60;  // one line a second, 62.5 ms a pixel
  auto transmitter = Make(params, Ramp());
  const auto edges = SquareAll(*transmitter);
  constexpr double kPixelMs = 1000.0 / 16;
  // Pixel 1 is due at 1500 + 800 * 1.5 / 15 = 1580 Hz and pixel 7 at 1900 Hz. The two end levels
  // take the exact black and white frequencies instead of a band middle.
  for (int k = 0; k < 16; ++k) {
    SCOPED_TRACE(k);
    // Greys are sent in the middle of their receiver band.
    const double expected = k == 0 ? 1500 : k == 15 ? 2300 : 1500 + 800.0 * (k + 0.5) / 15;
    // The middle of the pixel's span, clear of the changes at its ends.
    const pc::MachineTime from = Ms(k * kPixelMs + 8);
    // For pixel 1 the window runs from 70.5 to 117 ms. Those 46.5 ms hold about 70 cycles even at
    // 1500 Hz, enough to average over.
    const pc::MachineTime to = Ms((k + 1) * kPixelMs - 8);
    for (const bool both : {false, true})
      EXPECT_NEAR(MeanFrequency(edges, both, from, to), expected, 0.005 * expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Rates, TransmitterLineTest, ::testing::Values(8000.0, 11025.0, 48000.0));

TEST(TransmitterTest, PictureSpreadsOverTheLineTime) {
  // 640 pixels at 120 lines per minute: a white pixel among black ones lies
  // at its own place in the line, 0.78 ms wide.
  TransmitterParams params = PictureOnly();
  FaxPicture line = UniformPicture(640, 2, kBlackLevel);
  line.rows[1][320] = kWhiteLevel;
  auto transmitter = Make(params, line);
  const double line_s = 0.5;
  // The added half pixel aims at the middle of a pixel: row 1, column 320 is asked for at 0.5 +
  // 0.25039 s. Its two neighbours must be black, and so must the same column of row 0, which shows
  // that the right line is sent.
  EXPECT_EQ(transmitter->FrequencyAt(line_s + line_s * 320.5 / 640), 2300);
  EXPECT_EQ(transmitter->FrequencyAt(line_s + line_s * 319.5 / 640), 1500);
  EXPECT_EQ(transmitter->FrequencyAt(line_s + line_s * 321.5 / 640), 1500);
  EXPECT_EQ(transmitter->FrequencyAt(line_s * 320.5 / 640), 1500);
}

// Runs of one colour in the edges' half periods: (start, length).
struct ColourRun {
  pc::MachineTime start;
  pc::MachineTime length;
  bool white;
};

// Each gap between neighbouring edges is half a carrier period, so its frequency is 1e9 / (2 *
// gap): 333,333 ns reads as 1500 Hz, black against a middle of 1900, and 217,391 ns as 2300 Hz,
// white. Neighbouring gaps of one colour join into one run. Fewer than two edges give no runs.
std::vector<ColourRun> ColourRuns(const std::vector<TimedEdge>& edges, double mid_hz) {
  std::vector<ColourRun> runs;
  for (std::size_t i = 1; i < edges.size(); ++i) {
    const pc::MachineTime half = edges[i].time - edges[i - 1].time;
    const bool white = 1e9 / (2.0 * static_cast<double>(half)) > mid_hz;
    // A new run starts at the edge before the gap, with length 0 until the next line stretches it
    // to the current edge. The runs therefore follow each other without holes.
    if (runs.empty() || runs.back().white != white) runs.push_back({edges[i - 1].time, 0, white});
    runs.back().length = edges[i].time - runs.back().start;
  }
  return runs;
}

// If start is true the start tone is measured, otherwise the stop tone. The name becomes part of
// the test's name, so it has to stay alphanumeric.
struct ToneCase {
  const char* name;
  bool start;
  StopTone stop;
  double tone_hz;
};

class TransmitterToneTest : public ::testing::TestWithParam<ToneCase> {};

TEST_P(TransmitterToneTest, AlternatesBlackAndWhiteAtTheToneRate) {
  const ToneCase tone = GetParam();
  TransmitterParams params = PictureOnly();
  params.start_tone = tone.start;
  params.stop_tone = tone.stop;
  auto transmitter = Make(params, UniformPicture(64, 1, kBlackLevel));
  const TransmissionTimeline& timeline = transmitter->timeline();
  // The start tone fills the time up to phasing_start_s, and the stop tone the time from the end
  // of the picture to the end of the transmission.
  const double from_s = tone.start ? 0 : timeline.stop_tone_start_s;
  const double to_s = tone.start ? timeline.phasing_start_s : timeline.end_s;
  const auto edges = SquareAll(*transmitter);
  const auto runs = ColourRuns(edges, 1900);
  // Whole runs inside the tone, away from its ends: each one half cycle of
  // the tone, give or take a carrier period (the runs are made of whole
  // half periods of the carrier), and on average exactly that.
  const double half_cycle_ns = 1e9 / (2 * tone.tone_hz);
  int count = 0;
  double total_ns = 0;
  for (const ColourRun& run : runs) {
    // A run must lie wholly inside the tone, 100 ms clear of both ends. A run cut short or joined
    // to the picture's black would spoil the average.
    if (run.start < Ms(from_s * 1000 + 100) || run.start + run.length > Ms(to_s * 1000 - 100))
      continue;
    ++count;
    total_ns += static_cast<double>(run.length);
    // The tolerance is one period at 1500 Hz, 0.67 ms. A 300 Hz half cycle of 1.67 ms may thus
    // measure 1.0 to 2.33 ms, and the closer check is the one on the average below.
    ASSERT_NEAR(static_cast<double>(run.length), half_cycle_ns, 1e9 / 1500);
  }
  // Without runs the loop above would pass unnoticed and the average would divide by zero. Five
  // seconds of 200 Hz less the trimmed ends leave about 1920 half cycles, so 100 is a low bar.
  ASSERT_GT(count, 100);
  EXPECT_NEAR(total_ns / count, half_cycle_ns, 0.02 * half_cycle_ns);
}

INSTANTIATE_TEST_SUITE_P(Tones, TransmitterToneTest,
                         ::testing::Values(ToneCase{"Start300", true, StopTone::kOff, 300},
                                           ToneCase{"Stop450", false, StopTone::k450Hz, 450},
                                           ToneCase{"Stop200", false, StopTone::k200Hz, 200}),
                         [](const ::testing::TestParamInfo<ToneCase>& tone_case) {
                           return std::string(tone_case.param.name);
                         });

TEST(TransmitterTest, TimelineOfAWholeTransmission) {
  TransmitterParams params;  // start tone 5 s, phasing 30 s, stop tone 5 s
  auto transmitter = Make(params, TestChart());
  const TransmissionTimeline& t = transmitter->timeline();
  // 30 s of phasing at 0.5 s a line.
  EXPECT_EQ(t.phasing_lines, 60u);
  EXPECT_DOUBLE_EQ(t.phasing_start_s, 5);
  EXPECT_DOUBLE_EQ(t.picture_start_s, 35);
  EXPECT_DOUBLE_EQ(t.stop_tone_start_s, 35 + 0.5 * kTestChartHeight);
  EXPECT_DOUBLE_EQ(t.end_s, t.stop_tone_start_s + 5);
  // The count is rounded up, so a last fraction of a sample period still gets its sample.
  EXPECT_EQ(transmitter->transmission_samples(),
            static_cast<std::int64_t>(std::ceil(t.end_s * 11025)));
}

class TransmitterPhasingTest : public ::testing::TestWithParam<PhasingColour> {};

TEST_P(TransmitterPhasingTest, PulseIsFivePercentOfTheLine) {
  TransmitterParams params = PictureOnly();
  params.phasing_s = 30;
  params.phasing_colour = GetParam();
  // The picture takes the colour opposite to the pulse, so it adds no pulses of its own.
  const bool white_pulse = GetParam() == PhasingColour::kWhite;
  auto transmitter = Make(params, UniformPicture(64, 1, white_pulse ? kBlackLevel : kWhiteLevel));
  const auto runs = ColourRuns(SquareAll(*transmitter), 1900);
  std::vector<ColourRun> pulses;
  for (const ColourRun& run : runs)
    if (run.white == white_pulse && run.start < Ms(29'900)) pulses.push_back(run);
  ASSERT_EQ(pulses.size(), 60u);
  for (std::size_t line = 1; line < pulses.size(); ++line) {
    SCOPED_TRACE(line);
    // 25 ms of a 500 ms line, starting with the line; the runs are measured
    // in whole half periods of the carrier.
    EXPECT_NEAR(static_cast<double>(pulses[line].length), Ms(25), Ms(0.7));
    EXPECT_NEAR(static_cast<double>(pulses[line].start),
                static_cast<double>(Ms(500.0 * static_cast<double>(line))), Ms(0.5));
  }
}

INSTANTIATE_TEST_SUITE_P(Colours, TransmitterPhasingTest,
                         ::testing::Values(PhasingColour::kWhite, PhasingColour::kBlack));

TEST(TransmitterTest, NoiseHasTheGivenSignalToNoiseRatio) {
  for (const double snr_db : {20.0, 10.0, 3.0}) {
    SCOPED_TRACE(snr_db);
    TransmitterParams params = PictureOnly();
    // Made before snr_db is set. Both transmitters send the same chart, so the difference between
    // their samples is the noise alone.
    auto clean = Make(params, TestChart());
    params.snr_db = snr_db;
    params.random_seed = 42;
    auto noisy = Make(params, TestChart());
    std::vector<float> a(1 << 16);
    std::vector<float> b(1 << 16);
    double signal = 0;
    double noise = 0;
    // Eight blocks are 524,288 samples, about 48 s at 11025 Hz. That many keep the measured noise
    // power steady enough for the 0.1 dB limit, and the full reads show that the chart lasts that
    // long.
    for (int block = 0; block < 8; ++block) {
      ASSERT_EQ(clean->Read(a), a.size());
      ASSERT_EQ(noisy->Read(b), b.size());
      for (std::size_t i = 0; i < a.size(); ++i) {
        signal += static_cast<double>(a[i]) * a[i];
        noise += (static_cast<double>(b[i]) - a[i]) * (static_cast<double>(b[i]) - a[i]);
      }
    }
    // The sums are powers, hence the factor 10: at 10 dB the noise sum is a tenth of the signal
    // sum.
    EXPECT_NEAR(10 * std::log10(signal / noise), snr_db, 0.1);
  }
}

TEST(TransmitterTest, SeedMakesTheNoiseRepeatable) {
  TransmitterParams params = PictureOnly();
  params.snr_db = 6;
  params.random_seed = 7;
  auto one = Make(params, TestChart());
  auto two = Make(params, TestChart());
  // Only the seed differs from the first two, so a change in the samples has to come from the
  // noise.
  params.random_seed = 8;
  auto other = Make(params, TestChart());
  std::vector<float> a(4096), b(4096), c(4096);
  one->Read(a);
  two->Read(b);
  other->Read(c);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST(TransmitterTest, ClockErrorScalesLinesAndTones) {
  // A transmitter clock 1000 ppm fast sends its lines 1000 ppm short and its
  // tones 1000 ppm high.
  TransmitterParams params = PictureOnly();
  params.phasing_s = 30;
  params.clock_error_ppm = 1000;
  auto transmitter = Make(params, UniformPicture(64, 1, kBlackLevel));
  const auto edges = SquareAll(*transmitter);
  std::vector<pc::MachineTime> pulse_starts;
  for (const ColourRun& run : ColourRuns(edges, 1900))
    if (run.white && run.start < Ms(29'900)) pulse_starts.push_back(run.start);
  ASSERT_EQ(pulse_starts.size(), 60u);
  // The first pulse is left out because it starts at the first edge found. From pulse 1 to pulse
  // 59 there are 58 lines, which is the size less 2.
  const double line_ns = static_cast<double>(pulse_starts.back() - pulse_starts[1]) /
                         static_cast<double>(pulse_starts.size() - 2);
  // A line should last 0.5 / 1.001 = 0.4995 s, and black should read 1501.5 Hz below. The limit of
  // 20 ppm is far under the 1000 ppm being measured, so an error left out or applied with the
  // wrong sign fails.
  EXPECT_NEAR(line_ns / 0.5e9, 1 / 1.001, 20e-6);
  // The black stretch of the first phasing line.
  EXPECT_NEAR(MeanFrequency(edges, false, Ms(50), Ms(450)), 1500 * 1.001, 1500 * 50e-6);
}

TEST(TransmitterTest, RepeatsWithACarrierBetween) {
  TransmitterParams params = PictureOnly();
  params.repeat = true;
  params.repeat_gap_s = 1;
  auto transmitter = Make(params, UniformPicture(8, 2, kWhiteLevel));
  // Two lines of 0.5 s and a gap of 1 s make the cycle of 2 s. The times asked for below fall in
  // the first line, in the gap, and in the first line of the second round.
  const double cycle_s = transmitter->timeline().cycle_s;
  EXPECT_DOUBLE_EQ(cycle_s, 2);
  EXPECT_EQ(transmitter->FrequencyAt(0.2), 2300);
  EXPECT_EQ(transmitter->FrequencyAt(1.5), 1500);  // the carrier in the gap
  EXPECT_EQ(transmitter->FrequencyAt(cycle_s + 0.2), 2300);
  // It never ends.
  std::vector<float> block(static_cast<std::size_t>(3 * 11025));
  // One block is 3 s, longer than a cycle, so each read has to run across a repeat and still fill
  // the block.
  EXPECT_EQ(transmitter->Read(block), block.size());
  EXPECT_EQ(transmitter->Read(block), block.size());
}

TEST(TransmitterTest, EndsAfterTheTransmission) {
  auto transmitter = Make(PictureOnly(), UniformPicture(8, 2, kWhiteLevel));
  const auto samples = testing::ReadAll(*transmitter);
  // The samples delivered must match the length announced beforehand, and an empty status text
  // tells a normal end from a failure.
  EXPECT_EQ(static_cast<std::int64_t>(samples.size()), transmitter->transmission_samples());
  EXPECT_TRUE(transmitter->status().text.empty());
}

// Each case spoils one thing and leaves the rest at its defaults, so the refusal can be put down
// to that one thing.
TEST(TransmitterTest, RefusesWhatCannotBeSent) {
  struct Case {
    const char* what;
    TransmitterParams params;
    FaxPicture picture;
  };
  TransmitterParams no_lines;
  no_lines.lines_per_minute = 0;
  TransmitterParams too_high;
  too_high.white_hz = 6000;  // above half of 11025 Hz
  TransmitterParams no_rate;
  no_rate.sample_rate_hz = 0;
  TransmitterParams negative;
  negative.phasing_s = -1;
  FaxPicture ragged = UniformPicture(8, 3, 0);
  // The middle row now has 7 pixels where the width says 8.
  ragged.rows[1].pop_back();
  const Case cases[] = {
      {"no lines per minute", no_lines, UniformPicture(8, 1, 0)},
      {"white above Nyquist", too_high, UniformPicture(8, 1, 0)},
      {"no sample rate", no_rate, UniformPicture(8, 1, 0)},
      {"negative duration", negative, UniformPicture(8, 1, 0)},
      {"no width", TransmitterParams{}, FaxPicture{}},
      {"ragged rows", TransmitterParams{}, ragged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh Status for each case, so that a text left by the case before cannot satisfy the
    // check.
    Status error;
    EXPECT_FALSE(Transmitter::Create(c.params, c.picture, error));
    EXPECT_FALSE(error.text.empty());
  }
}

}  // namespace
}  // namespace orvex::receiver

namespace orvex::receiver {
namespace {

// The envelope of an AM transmission at time `t_s`: the peak of the
// samples over a carrier cycle from there.
double PeakAt(const std::vector<float>& samples, double rate_hz, double t_s) {
  const auto from = static_cast<std::size_t>(t_s * rate_hz);
  // At 48000 Hz a cycle of the 2400 Hz carrier is 20 samples, and the 1 added makes it 21, so a
  // whole cycle is covered even when the division leaves a fraction. The loop stops at the end of
  // the samples; a time past it gives 0.
  const auto per_cycle = static_cast<std::size_t>(rate_hz / kAmCarrierHz + 1);
  double peak = 0;
  for (std::size_t k = from; k < std::min(from + per_cycle, samples.size()); ++k)
    peak = std::max(peak, static_cast<double>(std::fabs(samples[k])));
  return peak;
}

TEST(TransmitterAmTest, BrightnessBecomesTheSubcarriersAmplitude) {
  TransmitterParams params = PictureOnly();
  params.modulation = Modulation::kAm;
  params.sample_rate_hz = 48000;
  params.lines_per_minute = 60;
  auto transmitter = Make(params, Ramp());
  // Black is 7% of white (modulation depth 0.87), greys in the middle of
  // their levels' bands as for FM.
  EXPECT_NEAR(transmitter->EnvelopeAt(0.5 / 16), 0.5 * 0.13 / 1.87, 1e-12);
  // The envelope of white is 0.5 and that of black 0.5 * 0.13 / 1.87 = 0.035. ValueAt gives the
  // brightness before modulation: grey 7 sits at 7.5 / 15 = 0.5.
  EXPECT_NEAR(transmitter->EnvelopeAt(15.5 / 16), 0.5, 1e-12);
  EXPECT_NEAR(transmitter->ValueAt(7.5 / 16), 7.5 / 15, 1e-12);
  const std::vector<float> samples = testing::ReadAll(*transmitter);
  // Black, a middle grey and white. With 20 samples a cycle the nearest sample can miss the crest
  // by up to 1.2%, or 0.006 at white, which the limit of 0.01 allows for.
  for (int k : {0, 7, 15}) {
    SCOPED_TRACE(k);
    const double middle_s = (k + 0.5) / 16;
    EXPECT_NEAR(PeakAt(samples, params.sample_rate_hz, middle_s), transmitter->EnvelopeAt(middle_s),
                0.01);
  }
}

TEST(TransmitterAmTest, AptSendsTwoLinesASecondWithoutTonesOrPhasing) {
  const TransmitterParams params = AptTransmitter();
  EXPECT_EQ(params.modulation, Modulation::kAm);
  EXPECT_EQ(params.line_format, LineFormat::kApt);
  auto transmitter = Make(params, UniformPicture(640, 6, kWhiteLevel));
  // Six rows at 0.5 s make 3 s, and the picture starts at 0 because nothing is sent ahead of it.
  const TransmissionTimeline& t = transmitter->timeline();
  EXPECT_DOUBLE_EQ(t.line_s, 0.5);
  EXPECT_DOUBLE_EQ(t.picture_start_s, 0);
  EXPECT_DOUBLE_EQ(t.end_s, 3);
  // Word 1000 of line 2 is telemetry wedge 1 (1/8 of white); word 500 the
  // white picture; word 50 space A, black.
  const double word_s = 0.5 / kAptWordsPerLine;
  EXPECT_DOUBLE_EQ(transmitter->ValueAt(1.0 + 1000.5 * word_s), 1.0 / 8);
  EXPECT_DOUBLE_EQ(transmitter->ValueAt(1.0 + 500.5 * word_s), 1);
  EXPECT_DOUBLE_EQ(transmitter->ValueAt(1.0 + 50.5 * word_s), 0);
}

TEST(TransmitterAmTest, TheCarrierMustFitTheSampleRate) {
  TransmitterParams params = AptTransmitter();
  params.sample_rate_hz = 4000;  // half of it is below 2400 Hz
  Status error;
  EXPECT_FALSE(Transmitter::Create(params, UniformPicture(8, 1, 0), error));
  // The exact text is compared, so a refusal for some other reason does not pass for this one.
  EXPECT_EQ(error.text, "the AM carrier must lie below half the sample rate");
}

}  // namespace
}  // namespace orvex::receiver
