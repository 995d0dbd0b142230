// The viewer's work on a whole picture: mirroring a 790-row picture left to
// right and top to bottom (target: each under 30 ms), and the zoom's 2 x 2
// enlargement of its 300 x 200 box (target: under 10 ms), on virtual time.
#include <benchmark/benchmark.h>

#include "app/station/station.h"
#include "platform/pc/scan_codes.h"
#include "platform/pc/scripted_keys.h"
#include "screen/fast_pixels.h"
#include "screen/picture_flips.h"
#include "screen/screen_state.h"
#include "screen/zoom_view.h"
#include "settings/receiver_params.h"

namespace orvex {
namespace {

constexpr int kColumns = 640;
constexpr std::uint16_t kPictureRows = 790;

// An open screen image on a VGA with a 790-row picture, on virtual time.
class PictureOnShow {
 public:
  PictureOnShow() {
    DeriveReceiverParams();
    station_.OpenGraphics();
    for (int y = ImageTop; y < ImageTop + kPictureRows; ++y)
      for (int x = 0; x < kColumns; ++x)
        PutPixelFast(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y),
                     static_cast<std::uint8_t>((x * 7 ^ y * 13) & 15));
    ResetGraphicsController();
    ImageLines = kPictureRows;
  }
  pc::Machine& machine() { return station_.machine(); }

 private:
  Station station_{{.time_base = pc::TimeBase::kVirtual, .card = vga::CardKind::kVga}};
};

void BM_FlipLeftRight790Rows(benchmark::State& state) {
  PictureOnShow picture;
  for (auto _ : state)
    FlipLeftRight();
  state.SetItemsProcessed(state.iterations() * kColumns * kPictureRows);
}
BENCHMARK(BM_FlipLeftRight790Rows)->Unit(benchmark::kMillisecond);

void BM_FlipUpDown790Rows(benchmark::State& state) {
  PictureOnShow picture;
  for (auto _ : state)
    FlipUpDown();
  state.SetItemsProcessed(state.iterations() * kColumns * kPictureRows);
}
BENCHMARK(BM_FlipUpDown790Rows)->Unit(benchmark::kMillisecond);

// A whole zoom with the box where it starts: Enter takes the box, "~" keeps
// the enlargement. Most of it is the enlargement's 120000 double pixels.
void BM_ZoomEnlargement(benchmark::State& state) {
  PictureOnShow picture;
  for (auto _ : state) {
    state.PauseTiming();
    pc::ScriptedKeys keys(picture.machine(), {});
    keys.Add({pc::kWhenKeyboardFree, pc::keys::kEnter});
    keys.AddText("~");
    state.ResumeTiming();
    benchmark::DoNotOptimize(ZoomView());
  }
}
BENCHMARK(BM_ZoomEnlargement)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvex
