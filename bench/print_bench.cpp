// The hard copy of a whole picture (790 rows, dithered) into a printer that
// keeps the bytes in memory: shrinking, one get-pixel per dot, a write per
// byte. Target: under 50 ms, at either printer aspect.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/station/station.h"
#include "platform/dos/device_channel.h"
#include "platform/dos/printer_sink.h"
#include "print/hard_copy.h"
#include "print/print_state.h"
#include "screen/fast_pixels.h"
#include "screen/screen_state.h"
#include "settings/receiver_params.h"
#include "settings/settings_state.h"

namespace orvex {
namespace {

constexpr std::uint16_t kFirstRow = 10;
constexpr std::uint16_t kPictureRows = 790;
constexpr int kColumns = 640;

// An open screen image on a VGA with a picture in it, and LPT1 into memory.
class PrintingScreen {
 public:
  PrintingScreen() {
    DeriveReceiverParams();
    station_.OpenGraphics();
    auto sink = std::make_unique<dos::MemoryPrinterSink>();
    printer = sink.get();
    dos::ConnectPrinterPort(std::move(sink));
    OpenPrinterChannel();
  }
  ~PrintingScreen() {
    station_.CloseGraphics();
    ThePrintState = {};
    dos::ResetDosDevices();
  }
  void DrawPicture() {
    PixelRow row{.count_minus_one = kColumns - 1, .reserved = 0, .pixels = {}};
    for (std::uint16_t y = kFirstRow; y < kFirstRow + kPictureRows; ++y) {
      for (int x = 0; x < kColumns; ++x)
        row.pixels[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>((x / 40 + y / 50) & 15);
      WritePixelRow(0, y, row);
    }
    ResetGraphicsController();
  }

  dos::MemoryPrinterSink* printer = nullptr;

 private:
  Station station_{{.time_base = pc::TimeBase::kVirtual, .card = vga::CardKind::kVga}};
};

void BM_HardCopyWholePicture(benchmark::State& state) {
  PrintingScreen screen;
  const double aspect = state.range(0) == 24 ? 0.75 : 1.0;
  for (auto _ : state) {
    state.PauseTiming();
    screen.DrawPicture();
    screen.printer->Clear();
    PrintAspect = aspect;
    state.ResumeTiming();
    benchmark::DoNotOptimize(HardCopy(kFirstRow, kPictureRows, true, true));
  }
  state.counters["stream_bytes"] = static_cast<double>(screen.printer->bytes().size());
}
BENCHMARK(BM_HardCopyWholePicture)->Arg(9)->Arg(24)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvex
