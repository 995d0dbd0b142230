// The whole of `orvex decode` on a 10-minute recording at 120 lines a minute
// and 11025 Hz (the test chart and more of it, 1120 lines, with the fax120
// preset so that the page takes every line): opening the file, the capture
// on virtual time, saving the GIF, through the squarer, fm and hf.
// Target: under 0.5 s and 64 MB, fm no more than 0.1 s slower than the
// squarer, hf (the HF default) no more than 0.05 s. The same decode with no
// receiver options (auto), at 11025 Hz and from the same transmission
// recorded at 48 kHz, and its look-ahead alone (the first seconds read,
// squared and surveyed): target under 20% of the auto decode. Beside them,
// as yardsticks on the same machine, only reading the same file through
// libsndfile (what `sox FILE -n` does), and the least work a decoder can do
// (mixing, a low-pass and a phase step every 4th sample): the auto decode
// at 11025 Hz is to take at most twice as long.
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "app/cli/subcommands.h"
#include "decode/look_ahead.h"
#include "platform/receiver/dsp/band_pass.h"
#include "platform/receiver/dsp/complex_low_pass.h"
#include "platform/receiver/dsp/complex_mixer.h"
#include "platform/receiver/dsp/receiver_interface.h"
#include "platform/receiver/sources/look_ahead_reader.h"
#include "platform/receiver/sources/sndfile_reader.h"
#include "platform/receiver/transmitter/test_chart.h"
#include "platform/receiver/transmitter/wav_writer.h"

namespace orvex {
namespace {

constexpr std::size_t kPictureRows = 1120;  // 560 s of picture, 40 s of tones and phasing

class Recording {
 public:
  explicit Recording(double sample_rate_hz) {
    const std::string rate = std::to_string(static_cast<int>(sample_rate_hz));
    dir_ = std::filesystem::temp_directory_path() / ("orvex_decode_bench_" + rate);
    std::filesystem::create_directories(dir_);
    setenv("ORVEX_HOME", dir_.c_str(), 1);
    receiver::FaxPicture picture = receiver::TestChart();
    const receiver::FaxPicture chart = picture;
    while (picture.rows.size() < kPictureRows)
      picture.rows.push_back(chart.rows[picture.rows.size() % chart.rows.size()]);
    receiver::TransmitterParams params;
    params.stop_tone = receiver::StopTone::k200Hz;
    params.random_seed = 1;
    params.sample_rate_hz = sample_rate_hz;
    if (const Status written = receiver::WriteTransmissionWav(wav(), params, picture); !written)
      std::fprintf(stderr, "decode bench: %s\n", written.text.c_str());
  }
  ~Recording() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  std::string wav() const { return (dir_ / "ten-minutes.wav").string(); }
  std::string gif() const { return (dir_ / "ten-minutes.gif").string(); }

 private:
  std::filesystem::path dir_;
};

// The recordings at 11025 Hz and at 48 kHz, each made once.
constexpr double kRatesHz[] = {11025, 48000};

const Recording& TheRecording(double sample_rate_hz = kRatesHz[0]) {
  static const Recording at_11025(kRatesHz[0]);
  if (sample_rate_hz == kRatesHz[0]) return at_11025;
  static const Recording at_48000(kRatesHz[1]);
  return at_48000;
}

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Through each receiver interface in the same run: the squarer (0), fm (1),
// which is to take at most 0.1 s longer, and hf (2), at most 0.05 s.
constexpr receiver::InterfaceKind kInterfaces[] = {
    receiver::InterfaceKind::kSquarer, receiver::InterfaceKind::kFm, receiver::InterfaceKind::kHf};

void BM_DecodeTenMinutes(benchmark::State& state) {
  const Recording& recording = TheRecording();
  const receiver::InterfaceKind interface = kInterfaces[state.range(0)];
  std::vector<std::string> words{recording.wav(), "-o",
                                 recording.gif(), "-q",
                                 "--preset",      "fax120",
                                 "--black",       "1490",
                                 "--white",       "2285",
                                 "--clock",       "1193200",
                                 "--interface",   std::string(receiver::InterfaceName(interface))};
  state.SetLabel(std::string(receiver::InterfaceName(interface)));
  std::vector<char*> args;
  for (std::string& word : words)
    args.push_back(word.data());
  for (auto _ : state) {
    if (RunDecode(args) != 0) state.SkipWithError("the decode failed");
  }
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_DecodeTenMinutes)
    ->ArgName("interface")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

// `orvex decode FILE -o OUT` as a new user runs it, at 11025 Hz (0) and at
// 48 kHz (1).
void BM_DecodeTenMinutesAuto(benchmark::State& state) {
  const double rate_hz = kRatesHz[state.range(0)];
  const Recording& recording = TheRecording(rate_hz);
  state.SetLabel(std::to_string(static_cast<int>(rate_hz)) + " Hz");
  std::vector<std::string> words{recording.wav(), "-o", recording.gif(), "-q"};
  std::vector<char*> args;
  for (std::string& word : words)
    args.push_back(word.data());
  for (auto _ : state) {
    if (RunDecode(args) != 0) state.SkipWithError("the decode failed");
  }
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_DecodeTenMinutesAuto)
    ->ArgName("rate")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

// The least work a decoder of the same recording can do, as a yardstick
// for the decode on the same machine: read the file, mix the audio down
// to complex baseband at the fax band's centre, low-pass it (the third
// order that keeps the mixer's image out) and take one phase step (the
// angle between a sample and the one four samples before) every 4th
// sample.
void BM_MinimalLoopTenMinutes(benchmark::State& state) {
  const double rate_hz = kRatesHz[state.range(0)];
  const Recording& recording = TheRecording(rate_hz);
  state.SetLabel(std::to_string(static_cast<int>(rate_hz)) + " Hz");
  constexpr double kCentreHz = 1900;
  constexpr double kCornerHz = 600;
  constexpr std::size_t kBlock = 4096;
  constexpr std::size_t kStep = 4;
  std::vector<float> block(kBlock);
  std::vector<receiver::IqSample> baseband(kBlock);
  for (auto _ : state) {
    SF_INFO info{};
    SNDFILE* file = sf_open(recording.wav().c_str(), SFM_READ, &info);
    receiver::ComplexMixer mixer(kCentreHz, rate_hz);
    receiver::ComplexLowPass low_pass(kCornerHz, rate_hz);
    receiver::IqSample before{1, 0};
    float steps = 0;
    while (const sf_count_t got = sf_readf_float(file, block.data(), kBlock)) {
      const auto n = static_cast<std::size_t>(got);
      const std::span<receiver::IqSample> z(baseband.data(), n);
      mixer.Process(std::span<const float>(block.data(), n), z);
      low_pass.Process(z);
      for (std::size_t k = 0; k < n; k += kStep) {
        steps += std::atan2(z[k].q * before.i - z[k].i * before.q,
                            z[k].i * before.i + z[k].q * before.q);
        before = z[k];
      }
    }
    sf_close(file);
    benchmark::DoNotOptimize(steps);
  }
}
BENCHMARK(BM_MinimalLoopTenMinutes)
    ->ArgName("rate")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same settings as auto settles them, given: what the auto decode costs
// beyond its look-ahead is the settings', not the looking.
void BM_DecodeTenMinutesAsAutoSettles(benchmark::State& state) {
  const Recording& recording = TheRecording();
  std::vector<std::string> words{
      recording.wav(), "-o",      recording.gif(), "-q",         "--lpm",       "120",
      "--start-tone",  "300",     "--phasing",     "white",      "--black",     "1498",
      "--white",       "2288",    "--clock",       "1193203",    "--stop-tone", "450",
      "--compression", "5:12",    "--x",           "left-right", "--y",         "up-down",
      "--duty",        "unknown", "--palette",     "color"};
  std::vector<char*> args;
  for (std::string& word : words)
    args.push_back(word.data());
  for (auto _ : state) {
    if (RunDecode(args) != 0) state.SkipWithError("the decode failed");
  }
}
BENCHMARK(BM_DecodeTenMinutesAsAutoSettles)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

void BM_LookAheadOfTheTenMinutes(benchmark::State& state) {
  const Recording& recording = TheRecording();
  double seconds = 0;
  for (auto _ : state) {
    Status error;
    receiver::LookAheadReader reader(receiver::SndfileReader::Open(recording.wav(), error));
    const LookAheadSetup setup;
    const LookAheadResult result = LookAhead(reader, setup);
    if (!result.survey.phasing) state.SkipWithError("no phasing found");
    seconds = result.survey.seconds;
  }
  state.counters["seconds_read"] = seconds;
}
BENCHMARK(BM_LookAheadOfTheTenMinutes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadTenMinutesLikeSox(benchmark::State& state) {
  const Recording& recording = TheRecording();
  std::vector<float> block(4096);
  for (auto _ : state) {
    SF_INFO info{};
    SNDFILE* file = sf_open(recording.wav().c_str(), SFM_READ, &info);
    double sum = 0;
    while (const sf_count_t got = sf_readf_float(file, block.data(), 4096))
      for (sf_count_t i = 0; i < got; ++i)
        sum += block[static_cast<std::size_t>(i)];
    sf_close(file);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ReadTenMinutesLikeSox)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace orvex
