/*
 * Carries a CPU byte through the write modes to the four planes, working on all of them at once in
 * one 32-bit word. Write builds a result from the CPU byte, set/reset and the latches, then the
 * map mask decides which plane bytes of the cell take it. The latches hold what the last read
 * left, or zero after Clear, so a write that is to keep old bits depends on an earlier read of the
 * same address.
 */
#include "platform/vga/display_memory.h"

#include <array>

namespace orvex::vga {
namespace {

constexpr std::uint32_t kAllBytes = 0x01010101u;

std::uint8_t RotateRight(std::uint8_t value, unsigned count) {
  return count == 0 ? value : static_cast<std::uint8_t>((value >> count) | (value << (8 - count)));
}

std::uint32_t Combine(std::uint32_t data, std::uint32_t latches, std::uint8_t function) {
  switch (function) {
    case gc::kFunctionAnd:
      return data & latches;
    case gc::kFunctionOr:
      return data | latches;
    case gc::kFunctionXor:
      return data ^ latches;
    default:
      return data;
  }
}

const std::array<std::uint32_t, 16> kPlaneBitWords = [] {
  std::array<std::uint32_t, 16> words{};
  for (std::size_t bits = 0; bits < words.size(); ++bits)
    words[bits] = ExpandPlaneBits(static_cast<std::uint8_t>(bits));
  return words;
}();

}  // namespace

DisplayMemory::DisplayMemory(std::uint32_t plane_bytes)
    : plane_bytes_(plane_bytes), cells_(plane_bytes, 0) {}

// Read mode 1: a bit is set where every plane that matters matches the
// colour compare value.
std::uint8_t DisplayMemory::CompareLatches(const PlaneOperation& op) const {
  const std::uint32_t differs = (latches_ ^ op.colour_compare) & op.colour_care;
  // ORs the four plane bytes into the low byte, so one differing plane is enough to clear a
  // pixel's bit. With colour_care 0 nothing can differ and the answer is FFh.
  const std::uint32_t any = differs | (differs >> 8) | (differs >> 16) | (differs >> 24);
  return static_cast<std::uint8_t>(~any);
}

void DisplayMemory::Write(std::uint32_t offset, std::uint8_t value, const PlaneOperation& op,
                          std::uint8_t map_mask) {
  std::uint32_t result = 0;
  switch (op.write_mode) {
    case 0: {
      // The multiplication copies the byte into every plane: 81h rotated by 1 is C0h and becomes
      // C0C0C0C0h.
      const std::uint32_t cpu = RotateRight(value, op.rotate) * kAllBytes;
      const std::uint32_t data =
          (cpu & ~op.enable_set_reset) | (op.set_reset & op.enable_set_reset);
      // Bits outside the bit mask come from the latches, not from the cell being written.
      result = (Combine(data, latches_, op.function) & op.bit_mask) | (latches_ & ~op.bit_mask);
      break;
    }
    case 1:
      result = latches_;
      break;
    case 2: {
      const std::uint32_t data = kPlaneBitWords[value & 0x0F];
      result = (Combine(data, latches_, op.function) & op.bit_mask) | (latches_ & ~op.bit_mask);
      break;
    }
    default: {  // 3: the rotated CPU byte ANDed with the bit mask selects the bits
      const std::uint32_t mask = (RotateRight(value, op.rotate) & op.bit_mask_byte) * kAllBytes;
      result = (Combine(op.set_reset, latches_, op.function) & mask) | (latches_ & ~mask);
      break;
    }
  }
  const std::uint32_t planes = kPlaneBitWords[map_mask & 0x0F];
  std::uint32_t& cell = cells_[Wrap(offset)];
  // Planes left out keep the cell's own bytes: a map mask of 5 gives 00FF00FFh, which stores
  // planes 0 and 2 only.
  cell = (cell & ~planes) | (result & planes);
}

void DisplayMemory::SetPlaneByte(int plane, std::uint32_t offset, std::uint8_t value) {
  std::uint32_t& cell = cells_[Wrap(offset)];
  const unsigned shift = 8u * static_cast<unsigned>(plane);
  cell = (cell & ~(0xFFu << shift)) | (static_cast<std::uint32_t>(value) << shift);
}

void DisplayMemory::Clear() {
  for (std::uint32_t& cell : cells_)
    cell = 0;
  latches_ = 0;
}

}  // namespace orvex::vga
