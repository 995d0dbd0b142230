// The attribute controller (3C0h index and data by a flip-flop, 3C1h data
// read). Modelled: the flip-flop (first write the index, second the data;
// a read of the input status register resets it to the index), the palette
// address source bit of the index (clear: the CPU owns the 16 palette
// registers and the screen is blank; set: the display runs and the palette
// registers are locked), the palette registers, mode control, overscan,
// colour plane enable, horizontal pixel panning and colour select. Not
// modelled: blinking, 9-dot text and the overscan border.
#pragma once

#include <array>
#include <cstdint>

#include "platform/vga/registers.h"

namespace orvex::vga {

struct AttributeControllerState {
  std::uint8_t index = 0;  // with the palette address source bit
  bool data_next = false;  // the flip-flop: the next write to 3C0h is data
  std::array<std::uint8_t, ac::kCount> registers{};
};

class AttributeController {
 public:
  const AttributeControllerState& state() const { return state_; }
  void Write(std::uint8_t value);
  std::uint8_t ReadIndex() const { return state_.index; }
  std::uint8_t ReadData() const;
  void ResetFlipFlop() { state_.data_next = false; }
  void Load(const std::array<std::uint8_t, ac::kCount>& values);
  // The BIOS palette call: one register, the display left on and the
  // flip-flop at the index.
  void BiosSetRegister(std::uint8_t reg, std::uint8_t value);

  bool display_enabled() const { return state_.index & ac::kPaletteAddressSource; }
  std::uint8_t Register(std::uint8_t index) const { return state_.registers[index]; }

 private:
  AttributeControllerState state_;
};

}  // namespace orvex::vga
