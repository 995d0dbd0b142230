// The card's hot paths: rendering one frame for the window, the station's
// fast pixel writes through the graphics controller, and a retrace wait.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/display/renderer.h"
#include "platform/pc/machine.h"
#include "platform/pc/ports.h"
#include "platform/vga/registers.h"
#include "platform/vga/vga_card.h"

namespace orvex {
namespace {

constexpr int kPageWidth = 640;
constexpr int kPictureRows = 790;  // page rows 10 to 799
constexpr int kRowBytes = 80;

struct Station {
  pc::Machine machine{pc::TimeBase::kVirtual};
  vga::VgaCard card{machine, vga::CardKind::kVga};
  Station() {
    pc::SetActiveMachine(&machine);
    pc::CpuRegisters regs;
    regs.ax = vga::kModeVga640x480;
    machine.CallBios(0x10, regs);
  }
  ~Station() { pc::SetActiveMachine(nullptr); }
};

void BM_RenderFrame(benchmark::State& state) {
  Station station;
  for (std::uint32_t offset = 0; offset < 64000; ++offset)
    for (int plane = 0; plane < 4; ++plane)
      station.card.memory().SetPlaneByte(
          plane, offset, static_cast<std::uint8_t>(offset * static_cast<std::uint32_t>(plane + 3)));
  // A window with panning and the key-menu split, as the viewer shows it.
  station.card.crtc().WriteIndex(vga::crtc::kStartAddressLow);
  station.card.crtc().WriteData(0x51);
  station.card.crtc().WriteIndex(vga::crtc::kLineCompare);
  station.card.crtc().WriteData(469 & 0xFF);
  display::Frame frame;
  for (auto _ : state) {
    display::RenderFrame(station.card, frame);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * frame.width * frame.height);
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

// PutPixelFast for every pixel of the picture area: bit mask, mode and
// function per pixel, a read to load the latches, the colour written.
void BM_FastPixelWritesMode2(benchmark::State& state) {
  Station station;
  for (auto _ : state) {
    for (int y = 10; y < 10 + kPictureRows; ++y) {
      for (int x = 0; x < kPageWidth; ++x) {
        const auto offset = static_cast<std::uint16_t>(y * kRowBytes + x / 8);
        pc::outw(vga::kGraphicsIndex, static_cast<std::uint16_t>(0x08 | ((0x80 >> (x % 8)) << 8)));
        pc::outw(vga::kGraphicsIndex, 0x0205);
        pc::outw(vga::kGraphicsIndex, 0x0203);
        benchmark::DoNotOptimize(pc::PeekByte(vga::kDisplaySegment, offset));
        pc::PokeByte(vga::kDisplaySegment, offset, static_cast<std::uint8_t>(x + y));
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * kPageWidth * kPictureRows);
}
BENCHMARK(BM_FastPixelWritesMode2)->Unit(benchmark::kMillisecond);

// SetDisplayOrigin's two waits on the input status register.
void BM_RetraceWaits(benchmark::State& state) {
  Station station;
  for (auto _ : state) {
    while (pc::inb(vga::kInputStatus1) & vga::kStatusVerticalRetrace) {
    }
    while (!(pc::inb(vga::kInputStatus1) & vga::kStatusVerticalRetrace)) {
    }
    while (pc::inb(vga::kInputStatus1) & vga::kStatusVerticalRetrace) {
    }
  }
}
BENCHMARK(BM_RetraceWaits);

}  // namespace
}  // namespace orvex
