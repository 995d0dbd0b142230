/*
 * Holds the nine register bytes and keeps a decoded copy of them for the memory pipeline.
 * WriteData and Load both go through Derive, which updates just the fields fed by one register, so
 * memory accesses use ready-made words instead of decoding. Reads return the raw bytes; the
 * decoded copy must change with them, since nothing else refreshes it.
 */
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

namespace {

// Worked out once so that a register write costs a lookup; bits 0101 give 00FF00FFh.
const std::array<std::uint32_t, 16> kPlaneWords = [] {
  std::array<std::uint32_t, 16> words{};
  for (std::size_t bits = 0; bits < words.size(); ++bits)
    words[bits] = ExpandPlaneBits(static_cast<std::uint8_t>(bits));
  return words;
}();

std::uint32_t PlaneWord(std::uint8_t value) {
  return kPlaneWords[value & kPlaneBits];
}

}  // namespace

GraphicsController::GraphicsController(bool vga) : vga_(vga) {
  // Decodes the zeroed registers at once: they select memory map 0, which includes A0000h, while
  // the default of maps_a0000 is false.
  Load(state_.registers);
}

std::uint8_t GraphicsController::ReadData() const {
  return state_.index < gc::kCount ? state_.registers[state_.index] : 0xFF;
}

void GraphicsController::Load(const std::array<std::uint8_t, gc::kCount>& values) {
  state_.registers = values;
  for (std::uint8_t index = 0; index < gc::kCount; ++index)
    Derive(index);
}

// Only what register `index` feeds: the fast pixel code rewrites three
// registers per pixel.
void GraphicsController::Derive(std::uint8_t index) {
  const std::uint8_t value = state_.registers[index];
  PlaneOperation& op = operation_;
  switch (index) {
    case gc::kSetReset:
      op.set_reset = PlaneWord(value);
      break;
    case gc::kEnableSetReset:
      op.enable_set_reset = PlaneWord(value);
      break;
    case gc::kColourCompare:
      op.colour_compare = PlaneWord(value);
      break;
    case gc::kDataRotate:
      op.rotate = value & gc::kRotateCountMask;
      // Left in bits 3-4, unshifted, because the kFunction constants are defined there.
      op.function = value & gc::kFunctionMask;
      break;
    case gc::kReadMapSelect:
      op.read_map = value & kReadMapBits;
      break;
    case gc::kMode:
      op.write_mode = value & gc::kWriteModeMask;
      // Only the decoded mode falls back to 0; the register still reads back as written.
      if (!vga_ && op.write_mode == kEgaWriteModes) op.write_mode = 0;
      op.read_compare = value & gc::kReadModeCompare;
      break;
    case gc::kMiscellaneous: {
      const int map = (value & gc::kMiscMemoryMapMask) >> gc::kMiscMemoryMapShift;
      op.maps_a0000 = map == kMapA0000Large || map == kMapA0000;
      break;
    }
    case gc::kColourDontCare:
      op.colour_care = PlaneWord(value);
      break;
    // Only index 8 gets here, as both callers keep the index below kCount.
    default:  // bit mask
      op.bit_mask_byte = value;
      op.bit_mask = value * 0x01010101u;
      break;
  }
}

}  // namespace orvex::vga
