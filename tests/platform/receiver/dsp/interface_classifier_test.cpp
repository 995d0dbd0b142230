/*
 * Checks that the classifier tells AM from FM signals and answers neither for silence, steady
 * tones and noise. Signals come from the transmitter, from small generators here or from a
 * recording, mostly eight seconds of each; they go to ClassifyInterface as one block together with
 * their sample rate. The kind in the result is optional, and an empty one means neither. The
 * remaining tests cover input that can't be judged and the wording of DescribeHearing.
 */
#include "platform/receiver/dsp/interface_classifier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <optional>
#include <random>
#include <vector>

#include "platform/receiver/sources/sndfile_reader.h"
#include "platform/receiver/transmitter/cloud_picture.h"
#include "platform/receiver/transmitter/test_chart.h"
#include "platform/receiver/transmitter/transmitter.h"
#include "support/recordings.h"

namespace orvex::receiver {
namespace {

constexpr double kHeardSeconds = 8;

// Renders the start of a transmission into memory. This function returns a value, so it can't use
// ASSERT: a transmitter that fails to be created marks the test as failed, and the buffer goes
// back full of zeros.
std::vector<float> FirstSeconds(const TransmitterParams& params, const FaxPicture& picture,
                                double seconds = kHeardSeconds) {
  Status error;
  auto transmitter = Transmitter::Create(params, picture, error);
  EXPECT_TRUE(transmitter) << error.text;
  std::vector<float> samples(static_cast<std::size_t>(seconds * params.sample_rate_hz));
  // Read returns how many samples it delivered; cutting the vector to that count keeps zeros after
  // a short transmission from being classified as part of the signal.
  if (transmitter) samples.resize(transmitter->Read(samples));
  return samples;
}

std::vector<float> Tone(double hz, double rate_hz, double amplitude = 0.5) {
  std::vector<float> samples(static_cast<std::size_t>(kHeardSeconds * rate_hz));
  for (std::size_t n = 0; n < samples.size(); ++n)
    samples[n] = static_cast<float>(
        amplitude * std::sin(2 * std::numbers::pi * hz * static_cast<double>(n) / rate_hz));
  return samples;
}

// One row of the table: samples with the rate they were made at, and the expected answer, where
// nullopt stands for neither.
struct SignalCase {
  const char* name;
  std::vector<float> samples;
  double rate_hz;
  std::optional<InterfaceKind> expected;
};

// The fixed seed repeats the same noise on each run, so a case near a threshold doesn't pass one
// time and fail the next. The clean cases pass an empty snr_db.
TransmitterParams Apt(double rate_hz, std::optional<double> snr_db) {
  TransmitterParams p = AptTransmitter();
  p.sample_rate_hz = rate_hz;
  p.snr_db = snr_db;
  p.random_seed = 3;
  return p;
}

// Leaves the modulation at the default of TransmitterParams. The FM rows of the table rest on that
// default, and the one AM case built from here has to set its modulation itself.
TransmitterParams HfFax(double rate_hz, std::optional<double> snr_db) {
  TransmitterParams p;
  p.sample_rate_hz = rate_hz;
  p.snr_db = snr_db;
  p.random_seed = 3;
  return p;
}

// Takes its parameters by value and switches off the start tone and phasing, so the classifier has
// to decide from picture content alone.
TransmitterParams PictureOnly(TransmitterParams p) {
  p.start_tone = false;
  p.phasing_s = 0;
  return p;
}

// Builds each signal before the first one is classified. A transmitter failure is therefore
// reported outside the trace that names the case.
std::vector<SignalCase> Cases() {
  TransmitterParams meteosat = HfFax(11025, 20);
  meteosat.modulation = Modulation::kAm;
  meteosat.lines_per_minute = 240;
  std::vector<float> noise(static_cast<std::size_t>(kHeardSeconds * 11025));
  // A fixed seed again, though the standard leaves the algorithm of normal_distribution open, so
  // another standard library may give other samples.
  std::mt19937 random(5);
  std::normal_distribution<float> normal(0, 0.2f);
  for (float& x : noise)
    x = normal(random);
  // The silent row has 88200 zeros, which is 8 s at 11025 Hz, the length of the noise row.
  return {
      {"APT clean 11025 Hz", FirstSeconds(Apt(11025, {}), CloudPicture()), 11025,
       InterfaceKind::kAm},
      {"APT 10 dB 11025 Hz", FirstSeconds(Apt(11025, 10), CloudPicture()), 11025,
       InterfaceKind::kAm},
      {"APT 15 dB 48000 Hz", FirstSeconds(Apt(48000, 15), CloudPicture()), 48000,
       InterfaceKind::kAm},
      {"APT of a black picture", FirstSeconds(Apt(8000, {}), UniformPicture(64, 20, 0)), 8000,
       InterfaceKind::kAm},
      {"Meteosat-style AM fax, start tone", FirstSeconds(meteosat, TestChart()), 11025,
       InterfaceKind::kAm},
      {"HF fax start tone and phasing", FirstSeconds(HfFax(11025, {}), TestChart()), 11025,
       InterfaceKind::kFm},
      {"HF fax at 10 dB", FirstSeconds(HfFax(11025, 10), TestChart()), 11025, InterfaceKind::kFm},
      {"HF fax 8000 Hz", FirstSeconds(HfFax(8000, 20), TestChart()), 8000, InterfaceKind::kFm},
      {"HF fax chart, no tones", FirstSeconds(PictureOnly(HfFax(48000, {})), TestChart()), 48000,
       InterfaceKind::kFm},
      {"HF fax clouds, no tones", FirstSeconds(PictureOnly(HfFax(11025, 20)), CloudPicture()),
       11025, InterfaceKind::kFm},
      {"silence", std::vector<float>(88200), 11025, std::nullopt},
      {"a steady 2400 Hz tone", Tone(2400, 11025), 11025, std::nullopt},
      {"a steady 1900 Hz tone", Tone(1900, 11025), 11025, std::nullopt},
      {"white noise", noise, 11025, std::nullopt},
  };
}

TEST(InterfaceClassifierTest, HearsWhichInterfaceASignalNeeds) {
  for (const SignalCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const InterfaceHearing hearing = ClassifyInterface(c.samples, c.rate_hz);
    // Printed for passing cases too, so that the measures behind each decision can be compared
    // across the table when a threshold changes.
    std::printf("%-36s %s (steadiness %.2f, movement %.2f, in band %.2f, spread %.0f Hz)\n", c.name,
                DescribeHearing(hearing).c_str(), hearing.carrier_steadiness,
                hearing.amplitude_movement, hearing.fax_band_share, hearing.frequency_spread_hz);
    // Compares two optionals: nullopt equals only nullopt, so a tone or noise taken for either
    // kind fails. EXPECT lets the remaining cases run.
    EXPECT_EQ(hearing.kind, c.expected) << DescribeHearing(hearing);
  }
}

TEST(InterfaceClassifierTest, TheOffAirChartIsFm) {
  // The shared recording begins with the tail of the start tone, then phasing.
  const std::string path = std::string(ORVEX_RECORDINGS_DIR) + "/gya-4608khz-0748z.wav";
  // GTEST_SKIP returns from the test, so without the recording it counts as skipped, not failed.
  if (test::RecordingMissing(path))
    GTEST_SKIP() << "no off-air recording in " << ORVEX_RECORDINGS_DIR;
  Status error;
  auto reader = SndfileReader::Open(path, error);
  // Has to be an ASSERT, because the reader is dereferenced right below.
  ASSERT_TRUE(reader) << error.text;
  std::vector<float> samples(static_cast<std::size_t>(kHeardSeconds * reader->sample_rate_hz()));
  // A recording shorter than eight seconds is classified by what it holds, without padding.
  samples.resize(reader->Read(samples));
  const InterfaceHearing hearing = ClassifyInterface(samples, reader->sample_rate_hz());
  EXPECT_EQ(hearing.kind, InterfaceKind::kFm) << DescribeHearing(hearing);
}

TEST(InterfaceClassifierTest, SilenceIsNoSignal) {
  const InterfaceHearing hearing = ClassifyInterface(std::vector<float>(8000), 8000);
  EXPECT_FALSE(hearing.signal);
  EXPECT_FALSE(hearing.kind);
  EXPECT_EQ(DescribeHearing(hearing), "neither am nor fm (no signal)");
}

TEST(InterfaceClassifierTest, NothingOrTooLowARateIsNeither) {
  EXPECT_FALSE(ClassifyInterface({}, 11025).kind);
  // At 4000 Hz a 2400 Hz carrier cannot be told from one at 1600 Hz.
  const std::vector<float> samples = Tone(1500, 4000);
  EXPECT_FALSE(ClassifyInterface(samples, 4000).kind);
  // The same samples with a rate of zero: the answer must still be neither.
  EXPECT_FALSE(ClassifyInterface(samples, 0).kind);
}

TEST(InterfaceClassifierTest, DescribesWhatItHeard) {
  // Filled in by hand, with the measures left at their defaults, so this checks the wording
  // without depending on any classification.
  InterfaceHearing am;
  am.kind = InterfaceKind::kAm;
  am.signal = true;
  EXPECT_EQ(DescribeHearing(am), "am (a 2400 Hz carrier whose amplitude moves)");
  InterfaceHearing fm;
  fm.kind = InterfaceKind::kFm;
  fm.signal = true;
  EXPECT_EQ(DescribeHearing(fm), "fm (a tone moving between 1500 and 2300 Hz)");
}

}  // namespace
}  // namespace orvex::receiver
