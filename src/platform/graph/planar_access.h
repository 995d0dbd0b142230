// How the driver reaches the page: the graphics controller and sequencer
// through their ports, display memory at A000h, as on the PC. Every drawing
// operation programs what it needs and ends with RestoreDefaults, so that the
// station's own fast pixel code finds the controller as the BIOS left it.
#pragma once

#include <cstdint>

#include "platform/graph/kernel_state.h"

namespace orvex::graph {

inline constexpr int kRowBytes = 80;

// Display memory offset of the byte that holds pixel (x, y) of the page.
inline std::uint16_t PixelOffset(int x, int y) {
  return static_cast<std::uint16_t>(y * kRowBytes + (x >> 3));
}
inline std::uint8_t PixelBit(int x) {
  return static_cast<std::uint8_t>(0x80 >> (x & 7));
}

void WriteGraphicsRegister(std::uint8_t index, std::uint8_t value);
void WriteMapMask(std::uint8_t planes);

// Write mode 0 with set/reset: every written bit takes `colour`, combined
// with the latches by `function` (gc::kFunctionCopy or kFunctionXor).
void BeginColourWrites(int colour, std::uint8_t function);
// Plain CPU data into the planes the map mask selects.
void BeginDataWrites(std::uint8_t function);
void RestoreDefaults();

// Loads the latches from `offset` and writes `value` through the bit mask
// `mask` (written to the controller only when it changes).
void WriteMasked(std::uint16_t offset, std::uint8_t mask, std::uint8_t value);
// The bits of one byte of `plane`.
std::uint8_t ReadPlaneByte(int plane, std::uint16_t offset);
void SelectReadPlane(int plane);
std::uint8_t ReadSelectedPlane(std::uint16_t offset);

// Within the 640 x 800 page.
inline bool OnPage(int x, int y) {
  return x >= 0 && x < kPageWidth && y >= 0 && y < kPageHeight;
}
void PlotPixel(int x, int y);  // after BeginColourWrites; clipped to the page
// Pixels x1..x2 of row y (x1 <= x2), clipped to the page.
void PlotSpan(int x1, int x2, int y);

}  // namespace orvex::graph
