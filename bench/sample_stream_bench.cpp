// Edges through EdgeInterrupt and samples through ReadFrequency on virtual
// time: how fast a recording decodes when the CPU is the only limit. The
// signal is a fax-like square wave switching between black (1500 Hz) and
// white (2300 Hz) every 20 samples, as the squarer delivers it: both edges
// of every cycle reach DSR, and the receiver counts one or both.
#include <benchmark/benchmark.h>

#include <cmath>

#include "capture/receiver_hardware.h"
#include "capture/sample_stream.h"
#include "platform/pc/machine.h"

namespace {

using orvex::pc::MachineTime;

class FaxLikeSquareWave : public orvex::pc::EventSource {
 public:
  explicit FaxLikeSquareWave(orvex::pc::Machine& machine)
      : machine_(machine), line_(machine.SerialDsrLine(1)) {
    machine_.AddEventSource(this);
  }
  ~FaxLikeSquareWave() override { machine_.RemoveEventSource(this); }

  MachineTime NextEventTime() const override { return static_cast<MachineTime>(next_ns_); }
  void RunEvent() override {
    high_ = !high_;
    line_.SetDsr(high_, NextEventTime());
    ++edges_;
    // 20 samples at 240 lines a minute last 7.8 ms.
    const bool white = static_cast<long long>(next_ns_ / 7.8125e6) % 2 != 0;
    next_ns_ += white ? kHalfWhiteNs : kHalfBlackNs;
  }
  long long edges() const { return edges_; }

 private:
  static constexpr double kHalfBlackNs = 1e9 / (2 * 1500.0);
  static constexpr double kHalfWhiteNs = 1e9 / (2 * 2300.0);
  orvex::pc::Machine& machine_;
  orvex::pc::DsrLine& line_;
  double next_ns_ = 1000;
  long long edges_ = 0;
  bool high_ = false;
};

void BM_EdgesAndSamples(benchmark::State& state) {
  const bool both_edges = state.range(0) != 0;
  orvex::pc::Machine machine(orvex::pc::TimeBase::kVirtual);
  orvex::pc::SetActiveMachine(&machine);
  FaxLikeSquareWave signal(machine);
  orvex::StartReceiver(1193180, 240, both_edges, 0, 1, orvex::PixelsPerLine - 1, 479);
  const MachineTime start = machine.Now();
  const long long first_edge = signal.edges();
  std::uint32_t checksum = 0;
  for (auto _ : state) {
    for (int i = 0; i < orvex::PixelsPerLine; ++i)
      checksum += orvex::ReadFrequency();
  }
  benchmark::DoNotOptimize(checksum);
  const double signal_seconds =
      static_cast<double>(machine.Now() - start) / orvex::pc::kNanosPerSecond;
  orvex::StopReceiver();
  state.counters["edges"] = benchmark::Counter(static_cast<double>(signal.edges() - first_edge),
                                               benchmark::Counter::kIsRate);
  state.counters["samples"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * orvex::PixelsPerLine, benchmark::Counter::kIsRate);
  // Seconds of signal decoded per second of CPU: 600 / this is the time a
  // ten-minute recording takes through this stage.
  state.counters["signal_s"] = benchmark::Counter(signal_seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EdgesAndSamples)->Arg(0)->Arg(1)->ArgName("both_edges");

}  // namespace
