// Direct pixel access through the graphics controller, one pixel per bit
// mask in write mode 2, and reading a pixel's colour plane by plane. Capture,
// the loaders and the flips write this way instead of one kernel call per
// pixel.
#include "screen/fast_pixels.h"

#include <algorithm>

#include "platform/graph/graph.h"
#include "screen/display_ports.h"

namespace orvex {
namespace {

using screen_ports::kVideoSegment;
using screen_ports::PageOffset;

// Graphics controller registers and the values the fast writes use.
constexpr std::uint8_t kGcDataRotate = 0x03;
constexpr std::uint8_t kGcReadMapSelect = 0x04;
constexpr std::uint8_t kGcMode = 0x05;
constexpr std::uint8_t kGcBitMask = 0x08;
constexpr std::uint8_t kWriteMode2 = 0x02;  // write mode 2, read mode 0
constexpr std::uint8_t kFastDataRotate = 0x02;
constexpr std::uint8_t kLeftmostPixel = 0x80;
constexpr int kPlanes = 4;

void WriteGc(std::uint8_t reg, std::uint8_t value) {
  screen_ports::WriteIndexed(screen_ports::kGraphicsPort, reg, value);
}

// The per-pixel path talks to the machine it already holds: these are the
// station's hottest port writes.
void WriteGc(pc::Machine& machine, std::uint8_t reg, std::uint8_t value) {
  machine.Out16(screen_ports::kGraphicsPort, static_cast<std::uint16_t>(reg | (value << 8)));
}

// The four steps of one fast write, with the bit mask already worked out.
void WriteMasked(std::uint16_t offset, std::uint8_t mask, std::uint8_t colour) {
  pc::Machine& machine = pc::ActiveMachine();
  WriteGc(machine, kGcBitMask, mask);
  WriteGc(machine, kGcMode, kWriteMode2);
  WriteGc(machine, kGcDataRotate, kFastDataRotate);
  const std::uint32_t linear = pc::Linear(kVideoSegment, offset);
  (void)machine.ReadMemory(linear);  // loads the latches
  machine.WriteMemory(linear, colour);
}

std::uint8_t MaskOf(std::uint16_t x) {
  return static_cast<std::uint8_t>(kLeftmostPixel >> (x % 8));
}

std::size_t RowCount(const PixelRow& row) {
  return static_cast<std::size_t>(std::min(row.count_minus_one + 1, kMaxPixelRow));
}

// BGI image block: 4 header bytes, then per row plane 3, 2, 1, 0.
constexpr std::size_t kBlockHeader = 4;
constexpr std::size_t kRowBlockBytes = 6 + kPlanes * kPageRowBytes;

}  // namespace

void PutPixelFast(std::uint16_t x, std::uint16_t y, std::uint8_t colour) {
  WriteMasked(PageOffset(x, y), MaskOf(x), colour);
}

void WritePixelRow(std::uint16_t x, std::uint16_t y, const PixelRow& row) {
  std::uint16_t offset = PageOffset(x, y);
  std::uint8_t mask = MaskOf(x);
  const std::size_t count = RowCount(row);
  for (std::size_t i = 0; i < count; ++i) {
    WriteMasked(offset, mask, row.pixels[i]);
    mask = static_cast<std::uint8_t>(mask >> 1);
    if (mask == 0) {
      mask = kLeftmostPixel;
      ++offset;
    }
  }
}

void WritePixelRowDouble(std::uint16_t x, std::uint16_t y, const PixelRow& row) {
  const std::size_t count = RowCount(row);
  const auto below = static_cast<std::uint16_t>(y + 1);
  for (std::size_t i = 0; i < count; ++i) {
    const auto left = static_cast<std::uint16_t>(x + 2 * i);
    const auto right = static_cast<std::uint16_t>(left + 1);
    const std::uint8_t c = row.pixels[i];
    PutPixelFast(left, y, c);
    PutPixelFast(left, below, c);
    PutPixelFast(right, y, c);
    PutPixelFast(right, below, c);
  }
  ResetGraphicsController();
}

void BlendPixel(std::uint16_t x, std::uint16_t y, std::uint8_t colour) {
  const std::uint16_t offset = PageOffset(x, y);
  const int bit = 7 - x % 8;
  int old_colour = 0;
  for (int plane = kPlanes - 1; plane >= 0; --plane) {
    WriteGc(kGcReadMapSelect, static_cast<std::uint8_t>(plane));
    const int plane_bit = (pc::PeekByte(kVideoSegment, offset) >> bit) & 1;
    old_colour |= plane_bit << plane;
  }
  PutPixelFast(x, y, static_cast<std::uint8_t>((colour + old_colour + 1) / 2));
}

void ResetGraphicsController() {
  WriteGc(kGcBitMask, 0xFF);
  WriteGc(kGcMode, 0x00);
  WriteGc(kGcDataRotate, 0x00);
}

void ReadPixelRow(std::uint16_t x1, std::uint16_t y, std::uint16_t x2, PixelRow& row) {
  // The row buffer holds one page row's worth: a wider span (or one that
  // runs backwards) is cut to what fits instead of writing past it.
  const int width = std::clamp(static_cast<int>(x2) - x1 + 1, 1, kMaxPixelRow);
  std::uint8_t block[kRowBlockBytes] = {};
  graph::GetImage(x1, y, x1 + width - 1, y, block);

  row.count_minus_one = static_cast<std::uint16_t>(width - 1);
  row.reserved = 0;
  const std::size_t plane_bytes = (static_cast<std::size_t>(width) + 7) / 8;
  const std::uint8_t* planes = block + kBlockHeader;  // plane 3 first
  for (std::size_t k = 0; k < static_cast<std::size_t>(width); ++k) {
    const auto bit = static_cast<int>(7 - k % 8);
    int colour = 0;
    for (int slice = 0; slice < kPlanes; ++slice) {
      const int plane = kPlanes - 1 - slice;
      colour |= ((planes[static_cast<std::size_t>(slice) * plane_bytes + k / 8] >> bit) & 1)
                << plane;
    }
    row.pixels[k] = static_cast<std::uint8_t>(colour);
  }
}

}  // namespace orvex
