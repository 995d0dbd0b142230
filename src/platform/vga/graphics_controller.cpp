#include "platform/vga/graphics_controller.h"

namespace orvex::vga {
namespace {

constexpr std::uint8_t kPlaneBits = 0x0F;
constexpr std::uint8_t kReadMapBits = 0x03;
constexpr std::uint8_t kEgaWriteModes = 0x03;  // modes 0 to 2; 3 does not exist
// Memory maps: 0 A0000h 128 KB, 1 A0000h 64 KB, 2 B0000h, 3 B8000h.
constexpr int kMapA0000Large = 0;
constexpr int kMapA0000 = 1;

}  // namespace

std::uint32_t ExpandPlaneBits(std::uint8_t bits) {
  std::uint32_t word = 0;
  for (int plane = 0; plane < 4; ++plane)
    if (bits & (1u << plane)) word |= 0xFFu << (8 * plane);
  return word;
}

GraphicsController::GraphicsController(bool vga) : vga_(vga) {
  Derive();
}

std::uint8_t GraphicsController::ReadData() const {
  return state_.index < gc::kCount ? state_.registers[state_.index] : 0xFF;
}

void GraphicsController::WriteData(std::uint8_t value) {
  if (state_.index >= gc::kCount) return;
  state_.registers[state_.index] = value;
  Derive();
}

void GraphicsController::Load(const std::array<std::uint8_t, gc::kCount>& values) {
  state_.registers = values;
  Derive();
}

void GraphicsController::Derive() {
  const auto& r = state_.registers;
  PlaneOperation& op = operation_;
  op.write_mode = r[gc::kMode] & gc::kWriteModeMask;
  if (!vga_ && op.write_mode == kEgaWriteModes) op.write_mode = 0;
  op.rotate = r[gc::kDataRotate] & gc::kRotateCountMask;
  op.function = r[gc::kDataRotate] & gc::kFunctionMask;
  op.read_map = r[gc::kReadMapSelect] & kReadMapBits;
  op.read_compare = r[gc::kMode] & gc::kReadModeCompare;
  const int map = (r[gc::kMiscellaneous] & gc::kMiscMemoryMapMask) >> gc::kMiscMemoryMapShift;
  op.maps_a0000 = map == kMapA0000Large || map == kMapA0000;
  op.set_reset = ExpandPlaneBits(r[gc::kSetReset] & kPlaneBits);
  op.enable_set_reset = ExpandPlaneBits(r[gc::kEnableSetReset] & kPlaneBits);
  op.colour_compare = ExpandPlaneBits(r[gc::kColourCompare] & kPlaneBits);
  op.colour_care = ExpandPlaneBits(r[gc::kColourDontCare] & kPlaneBits);
  op.bit_mask_byte = r[gc::kBitMask];
  op.bit_mask = op.bit_mask_byte * 0x01010101u;
}

}  // namespace orvex::vga
