// The screen image's pixel paths at the rates capture, the loaders and the
// savers need: a whole picture area of fast pixel writes (target: under
// 20 ms for 640 x 790), of blends, and of row reads.
#include <benchmark/benchmark.h>

#include "app/station/station.h"
#include "screen/fast_pixels.h"
#include "screen/screen_state.h"
#include "settings/receiver_params.h"
#include "settings/settings_state.h"

namespace orvex {
namespace {

constexpr int kColumns = 640;
constexpr int kFirstRow = 10;
constexpr int kLastRow = 799;
constexpr int kPictureRows = kLastRow - kFirstRow + 1;  // 790

// An open screen image on a VGA, on virtual time.
class OpenScreen {
 public:
  OpenScreen() {
    DeriveReceiverParams();
    station_.OpenGraphics();
  }

 private:
  Station station_{{.time_base = pc::TimeBase::kVirtual, .card = vga::CardKind::kVga}};
};

void BM_PutPixelFastPictureArea(benchmark::State& state) {
  OpenScreen screen;
  for (auto _ : state) {
    for (int y = kFirstRow; y <= kLastRow; ++y) {
      for (int x = 0; x < kColumns; ++x) {
        PutPixelFast(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y),
                     static_cast<std::uint8_t>((x + y) & 15));
      }
    }
    ResetGraphicsController();
  }
  state.SetItemsProcessed(state.iterations() * kColumns * kPictureRows);
}
BENCHMARK(BM_PutPixelFastPictureArea)->Unit(benchmark::kMillisecond);

void BM_BlendPixelPictureArea(benchmark::State& state) {
  OpenScreen screen;
  for (auto _ : state) {
    for (int y = kFirstRow; y <= kLastRow; ++y) {
      for (int x = 0; x < kColumns; ++x) {
        BlendPixel(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y),
                   static_cast<std::uint8_t>(x & 15));
      }
    }
    ResetGraphicsController();
  }
  state.SetItemsProcessed(state.iterations() * kColumns * kPictureRows);
}
BENCHMARK(BM_BlendPixelPictureArea)->Unit(benchmark::kMillisecond);

void BM_ReadPixelRowPictureArea(benchmark::State& state) {
  OpenScreen screen;
  PixelRow row;
  for (auto _ : state) {
    for (int y = kFirstRow; y <= kLastRow; ++y) {
      ReadPixelRow(0, static_cast<std::uint16_t>(y), kColumns - 1, row);
      benchmark::DoNotOptimize(row.pixels.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kColumns * kPictureRows);
}
BENCHMARK(BM_ReadPixelRowPictureArea)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvex
