// The graphics controller (3CEh index, 3CFh data): how CPU reads and writes
// of display memory combine with the four planes and the latches. Modelled:
// set/reset and its enable, colour compare and don't care (read mode 1),
// data rotate and the function select (copy, AND, OR, XOR), read map select,
// write modes 0 to 2 (and 3 on VGA), read modes 0 and 1, the memory map of
// the miscellaneous register and the bit mask; all registers read back.
// Not modelled: odd/even and 256-colour shift modes.
#pragma once

#include <array>
#include <cstdint>

#include "platform/vga/registers.h"

namespace orvex::vga {

struct GraphicsControllerState {
  std::uint8_t index = 0;
  std::array<std::uint8_t, gc::kCount> registers{};
};

// The registers turned into the form the memory pipeline uses: four planes
// packed into one 32-bit word, plane p in byte p.
struct PlaneOperation {
  std::uint8_t write_mode = 0;
  std::uint8_t rotate = 0;
  std::uint8_t function = gc::kFunctionCopy;
  std::uint8_t read_map = 0;
  bool read_compare = false;
  bool maps_a0000 = false;
  std::uint32_t set_reset = 0;
  std::uint32_t enable_set_reset = 0;
  std::uint32_t colour_compare = 0;
  std::uint32_t colour_care = 0;
  std::uint32_t bit_mask = 0;
  std::uint8_t bit_mask_byte = 0;
};

// Four bits spread to four bytes: bit p set gives FFh in byte p.
std::uint32_t ExpandPlaneBits(std::uint8_t bits);

class GraphicsController {
 public:
  explicit GraphicsController(bool vga);

  const GraphicsControllerState& state() const { return state_; }
  const PlaneOperation& operation() const { return operation_; }
  std::uint8_t ReadIndex() const { return state_.index; }
  void WriteIndex(std::uint8_t value) { state_.index = value; }
  std::uint8_t ReadData() const;
  void WriteData(std::uint8_t value) {
    if (state_.index >= gc::kCount) return;
    std::uint8_t& reg = state_.registers[state_.index];
    if (reg == value) return;  // the fast pixel code rewrites mode and function every pixel
    reg = value;
    Derive(state_.index);
  }
  void Load(const std::array<std::uint8_t, gc::kCount>& values);

  bool graphics() const { return state_.registers[gc::kMiscellaneous] & gc::kMiscGraphics; }

 private:
  void Derive(std::uint8_t index);

  bool vga_;
  GraphicsControllerState state_;
  PlaneOperation operation_;
};

}  // namespace orvex::vga
