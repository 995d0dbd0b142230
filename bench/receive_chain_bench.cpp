// The receive chain on its own: a 10-minute 11025 Hz recording through the
// file source, the squarer, the serial port's DSR line and the edge
// interrupt to the last ReadFrequency, on virtual time. Target: under 0.3 s
// (2000 times real time).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "capture/receiver_hardware.h"
#include "capture/receiver_state.h"
#include "capture/sample_stream.h"
#include "capture/signal_wait.h"
#include "platform/pc/machine.h"
#include "platform/receiver/sources/open_source.h"
#include "platform/receiver/transmitter/transmitter.h"
#include "platform/receiver/transmitter/wav_writer.h"
#include "platform/receiver/wiring/source_spec.h"

namespace orvex {
namespace {

// Each pass builds a machine on virtual time, connects the recording to its serial port, starts
// the receiver and pulls samples until reception stops. The file's end reaches the receiver
// through the signal-lost hook, which turns an ended source into a request to give up. The active
// machine and the hook are process-wide, so each pass sets them before StartReceiver and clears
// them before the objects behind them are destroyed.
constexpr double kRecordingSeconds = 600;
constexpr double kLinesPerMinute = 120;
constexpr std::uint8_t kComPort = 1;

// The static initialiser writes the recording on the first call only; later calls return the same
// path. The fixed seed makes it repeatable from run to run.
std::string TenMinuteRecording() {
  static const std::string path = [] {
    const auto file = std::filesystem::temp_directory_path() / "orvex_receive_chain_bench.wav";
    receiver::TransmitterParams params;
    params.random_seed = 1;
    // The test chart over and over, as many rows as 10 minutes hold.
    receiver::FaxPicture picture = receiver::UniformPicture(640, 1, receiver::kWhiteLevel);
    // Drops the single row but keeps the other properties UniformPicture gave the picture.
    picture.rows.clear();
    // 600 s at 120 lines a minute gives 1200 rows. Each is one flat level, y % 16, so the levels
    // repeat every 16 rows.
    const std::size_t rows = static_cast<std::size_t>(kRecordingSeconds * kLinesPerMinute / 60);
    for (std::size_t y = 0; y < rows; ++y)
      picture.rows.push_back(std::vector<std::uint8_t>(640, static_cast<std::uint8_t>(y % 16)));
    if (const Status written = receiver::WriteTransmissionWav(file.string(), params, picture);
        !written)
      std::fprintf(stderr, "receive chain bench: %s\n", written.text.c_str());
    return file.string();
  }();
  return path;
}

// Borrows the source; OpenedSource keeps ownership and must outlive the hook.
struct Context {
  receiver::SignalSource* source;
};

// A gap in the signal alone does not end reception: the answer stays kKeepWaiting until the source
// itself has ended.
SignalWait GiveUpAtTheEnd(void* context) {
  return static_cast<Context*>(context)->source->Ended() ? SignalWait::kGiveUp
                                                         : SignalWait::kKeepWaiting;
}

void BM_ReceiveChainTenMinutes(benchmark::State& state) {
  const std::string wav = TenMinuteRecording();
  std::uint64_t samples = 0;
  for (auto _ : state) {
    pc::Machine machine(pc::TimeBase::kVirtual);
    pc::SetActiveMachine(&machine);
    receiver::SourceSpec spec;
    receiver::ParseSourceSpec(wav, spec);
    receiver::OpenedSource opened = receiver::OpenSignalSource(spec, receiver::SourceOptions{});
    Context context{opened.source.get()};
    opened.source->Connect(machine, machine.serial_port(kComPort));
    SetSignalLostHook(&GiveUpAtTheEnd, &context);
    // The port must be the one the source was connected to, or its edges would go to a line the
    // receiver is not listening on.
    StartReceiver(1193180, kLinesPerMinute, false, 1, kComPort, 639, 479);
    std::uint64_t sum = 0;
    while (!ReceptionStopped())
      sum += ReadFrequency();
    StopReceiver();
    SetSignalLostHook(nullptr, nullptr);
    opened.source->Disconnect();
    // Summed over the passes, because kIsRate divides the total by the time of the whole run.
    samples += SamplesRead;
    benchmark::DoNotOptimize(sum);
    pc::SetActiveMachine(nullptr);
  }
  state.counters["samples"] =
      benchmark::Counter(static_cast<double>(samples), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReceiveChainTenMinutes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
}  // namespace orvex
