/*
 * Turns pixels and spans into masked byte writes to planar display memory. A drawing operation
 * starts with BeginColourWrites or BeginDataWrites, sends its bytes through WriteMasked and ends
 * with RestoreDefaults. Graphics controller writes pass through WriteGraphicsRegister, which keeps
 * the kernel's copy of the bit mask in step, so WriteMasked can leave out port writes that would
 * change nothing.
 */
#include "platform/graph/planar_access.h"

#include <algorithm>

#include "platform/graph/kernel_state.h"
#include "platform/pc/ports.h"
#include "platform/vga/registers.h"

namespace orvex::graph {
namespace {

constexpr std::uint8_t kAllPlanes = 0x0F;
constexpr std::uint8_t kAllBits = 0xFF;
constexpr std::uint8_t kWriteMode0 = 0x00;

// One word write serves the index port and the data port after it: index 8 with value 0Fh goes out
// as 0F08h.
void WriteIndexed(pc::Port port, std::uint8_t index, std::uint8_t value) {
  pc::outw(port, static_cast<std::uint16_t>(index | (value << 8)));
}

}  // namespace

void WriteGraphicsRegister(std::uint8_t index, std::uint8_t value) {
  WriteIndexed(vga::kGraphicsIndex, index, value);
  if (index == vga::gc::kBitMask) Kernel().bit_mask = value;
}

void WriteMapMask(std::uint8_t planes) {
  WriteIndexed(vga::kSequencerIndex, vga::seq::kMapMask, planes);
}

void BeginColourWrites(int colour, std::uint8_t function) {
  WriteMapMask(kAllPlanes);
  WriteGraphicsRegister(vga::gc::kMode, kWriteMode0);
  WriteGraphicsRegister(vga::gc::kSetReset, static_cast<std::uint8_t>(colour & kAllPlanes));
  WriteGraphicsRegister(vga::gc::kEnableSetReset, kAllPlanes);
  WriteGraphicsRegister(vga::gc::kDataRotate, function);
  WriteGraphicsRegister(vga::gc::kBitMask, kAllBits);
}

// Leaves the map mask alone, so the caller picks the planes with WriteMapMask, as PutImage does
// for each plane.
void BeginDataWrites(std::uint8_t function) {
  WriteGraphicsRegister(vga::gc::kMode, kWriteMode0);
  WriteGraphicsRegister(vga::gc::kEnableSetReset, 0);
  WriteGraphicsRegister(vga::gc::kDataRotate, function);
  WriteGraphicsRegister(vga::gc::kBitMask, kAllBits);
}

void RestoreDefaults() {
  WriteGraphicsRegister(vga::gc::kSetReset, 0);
  WriteGraphicsRegister(vga::gc::kEnableSetReset, 0);
  WriteGraphicsRegister(vga::gc::kDataRotate, vga::gc::kFunctionCopy);
  WriteGraphicsRegister(vga::gc::kReadMapSelect, 0);
  WriteGraphicsRegister(vga::gc::kMode, kWriteMode0);
  WriteGraphicsRegister(vga::gc::kBitMask, kAllBits);
  WriteMapMask(kAllPlanes);
}

void WriteMasked(std::uint16_t offset, std::uint8_t mask, std::uint8_t value) {
  if (mask != Kernel().bit_mask) WriteGraphicsRegister(vga::gc::kBitMask, mask);
  // The read must come before the write: bits outside the mask are written back from the latches,
  // so without it neighbouring pixels would take the contents of another byte.
  pc::PeekByte(vga::kDisplaySegment, offset);  // loads the latches
  pc::PokeByte(vga::kDisplaySegment, offset, value);
}

void SelectReadPlane(int plane) {
  WriteGraphicsRegister(vga::gc::kReadMapSelect, static_cast<std::uint8_t>(plane));
}

std::uint8_t ReadSelectedPlane(std::uint16_t offset) {
  return pc::PeekByte(vga::kDisplaySegment, offset);
}

std::uint8_t ReadPlaneByte(int plane, std::uint16_t offset) {
  SelectReadPlane(plane);
  return ReadSelectedPlane(offset);
}

void PlotPixel(int x, int y) {
  if (!OnPage(x, y)) return;
  WriteMasked(PixelOffset(x, y), PixelBit(x), kAllBits);
}

void PlotSpan(int x1, int x2, int y) {
  if (y < 0 || y >= kPageHeight) return;
  x1 = std::max(x1, 0);
  x2 = std::min(x2, kPageWidth - 1);
  if (x1 > x2) return;
  const int first = x1 >> 3;
  const int last = x2 >> 3;
  for (int column = first; column <= last; ++column) {
    std::uint8_t mask = kAllBits;
    // Pixels 3 to 12 touch columns 0 and 1 with masks 1Fh and F8h. When both ends share a byte the
    // masks combine: 3 to 5 gives 1Fh & FCh = 1Ch.
    if (column == first) mask &= static_cast<std::uint8_t>(kAllBits >> (x1 & 7));
    if (column == last) mask &= static_cast<std::uint8_t>(kAllBits << (7 - (x2 & 7)));
    WriteMasked(static_cast<std::uint16_t>(y * kRowBytes + column), mask, kAllBits);
  }
}

}  // namespace orvex::graph
