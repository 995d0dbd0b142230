// The receiver interface over a 10-minute 11025 Hz fax signal: the squarer
// alone on samples in memory, and the audio file source (libsndfile reading,
// squarer, edges to DSR) over a WAV file. The whole decode of 10 minutes is to
// take under 0.3 s; these are its first stages.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/pc/machine.h"
#include "platform/receiver/dsp/receiver_interface.h"
#include "platform/receiver/dsp/squarer.h"
#include "platform/receiver/sources/open_source.h"
#include "platform/receiver/transmitter/test_chart.h"
#include "platform/receiver/transmitter/transmitter.h"
#include "platform/receiver/transmitter/wav_writer.h"

namespace orvex::receiver {
namespace {

// Times the first stages of reception over the same ten minutes of signal. Two benchmarks push
// samples from memory through a squarer or another receiver interface in blocks of 4096, and the
// third runs the audio file source event by event into a line that counts edges. The shared
// g_signal makes the samples or the WAV file when first asked, from identically configured
// transmitters, so the stages can be compared.
constexpr double kRateHz = 11025;
// 600 * 11025 = 6,615,000 samples.
constexpr std::int64_t kTenMinutesSamples = static_cast<std::int64_t>(600 * kRateHz);

// A 20 dB ratio puts the noise at a hundredth of the signal's power, and the fixed seed makes that
// noise the same for the samples in memory and for the WAV file.
std::unique_ptr<Transmitter> TenMinuteTransmitter() {
  TransmitterParams params = StationTransmitter();  // the test chart again and again
  params.sample_rate_hz = kRateHz;
  params.snr_db = 20;
  params.random_seed = 1;
  Status error;
  return Transmitter::Create(params, TestChart(), error);
}

// The signal, made once for all runs of a benchmark.
class TenMinuteSignal {
 public:
  // Benchmarks call this before their timed loop, so generating the signal is not measured. The
  // vector is sized first because Read fills the span it is given.
  const std::vector<float>& samples() {
    if (samples_.empty()) {
      auto transmitter = TenMinuteTransmitter();
      samples_.resize(static_cast<std::size_t>(kTenMinutesSamples));
      transmitter->Read(samples_);
    }
    return samples_;
  }
  // The path is stored only after a successful write, so an empty result means failure and the
  // next call tries again.
  const std::string& wav() {
    if (wav_.empty()) {
      const std::string path =
          (std::filesystem::temp_directory_path() / "orvex_receiver_bench.wav").string();
      auto transmitter = TenMinuteTransmitter();
      if (WriteWav(path, *transmitter, kTenMinutesSamples)) wav_ = path;
    }
    return wav_;
  }
  ~TenMinuteSignal() {
    if (!wav_.empty()) std::remove(wav_.c_str());
  }

 private:
  std::vector<float> samples_;
  std::string wav_;
};

// Costs almost nothing at start-up: a run filtered to one benchmark generates only the form of the
// signal it uses. The WAV file is removed when the program exits normally.
TenMinuteSignal g_signal;

class CountingLine : public pc::DsrLine {
 public:
  // Counts every call as an edge, and those that set the line high also as ones.
  void SetDsr(bool high, pc::MachineTime) override { ones += high ? 1 : 0, ++edges; }
  std::int64_t edges = 0;
  std::int64_t ones = 0;
};

// The two figures are scaled differently: SetItemsProcessed wants the total over all iterations,
// while kIsIterationInvariantRate multiplies by the iterations itself and so gets the count for
// one.
void ReportTenMinutes(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kTenMinutesSamples);
  state.counters["samples_per_s"] = benchmark::Counter(
      static_cast<double>(kTenMinutesSamples), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SquarerTenMinutes(benchmark::State& state) {
  const std::vector<float>& samples = g_signal.samples();
  const bool band_pass = state.range(0) != 0;
  std::vector<SquaredEdge> edges;
  for (auto _ : state) {
    // A new squarer for each pass, so no filter state carries over from the end of the previous
    // one. Argument 0 leaves the band at its default, and 1 sets it from 1500 and 2300 Hz.
    Squarer squarer(
        {.sample_rate_hz = kRateHz, .band = band_pass ? FaxBand(1500, 2300) : BandEdges{}});
    std::size_t count = 0;
    for (std::size_t at = 0; at < samples.size(); at += 4096) {
      // Clearing before each block makes count add only that block's edges, and the vector keeps
      // its capacity for the next one.
      edges.clear();
      // The last block is shorter: after 1614 full blocks, 4056 samples remain.
      squarer.Process(
          std::span(samples).subspan(at, std::min<std::size_t>(4096, samples.size() - at)), edges);
      count += edges.size();
    }
    benchmark::DoNotOptimize(count);
  }
  ReportTenMinutes(state);
}
BENCHMARK(BM_SquarerTenMinutes)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("band_pass")
    ->Unit(benchmark::kMillisecond);

// Each interface on the same samples: the squarer with its band-pass (0),
// fm (1), am (2) and hf (3).
void BM_InterfaceTenMinutes(benchmark::State& state) {
  // The benchmark argument indexes this array, so its order and the registered Arg values must
  // change together.
  constexpr InterfaceKind kKinds[] = {InterfaceKind::kSquarer, InterfaceKind::kFm,
                                      InterfaceKind::kAm, InterfaceKind::kHf};
  const std::vector<float>& samples = g_signal.samples();
  const InterfaceKind kind = kKinds[state.range(0)];
  state.SetLabel(std::string(InterfaceName(kind)));
  std::vector<SquaredEdge> edges;
  for (auto _ : state) {
    // Built inside the timed loop, so constructing the interface counts towards each pass.
    const auto interface = MakeReceiverInterface({.kind = kind}, kRateHz);
    std::size_t count = 0;
    for (std::size_t at = 0; at < samples.size(); at += 4096) {
      edges.clear();
      interface->Process(
          std::span(samples).subspan(at, std::min<std::size_t>(4096, samples.size() - at)), edges);
      count += edges.size();
    }
    benchmark::DoNotOptimize(count);
  }
  ReportTenMinutes(state);
}
BENCHMARK(BM_InterfaceTenMinutes)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->ArgName("interface")
    ->Unit(benchmark::kMillisecond);

void BM_AudioFileSourceTenMinutes(benchmark::State& state) {
  const std::string& wav = g_signal.wav();
  // Checked before the loop, so a failed write is reported as an error instead of timing an
  // unreadable file.
  if (wav.empty()) {
    state.SkipWithError("cannot write the temporary WAV file");
    return;
  }
  for (auto _ : state) {
    pc::Machine machine(pc::TimeBase::kVirtual);
    CountingLine line;
    OpenedSource opened = OpenSignalSource({SourceKind::kAudioFile, wav, 0}, {});
    if (!opened.status) {
      state.SkipWithError(opened.status.text.c_str());
      return;
    }
    // The counting line stands where the serial port's DSR line would be, which leaves the
    // receiver's interrupt work out of the measurement.
    opened.source->Connect(machine, line);
    // The edges one after another, as the machine runs them.
    while (opened.source->NextEventTime() != pc::kNever)
      opened.source->RunEvent();
    // Before the line and the machine go out of scope, since the source was connected to both.
    opened.source->Disconnect();
    benchmark::DoNotOptimize(line.edges);
  }
  ReportTenMinutes(state);
}
BENCHMARK(BM_AudioFileSourceTenMinutes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvex::receiver
