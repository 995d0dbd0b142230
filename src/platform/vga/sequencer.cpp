/*
 * Stores the sequencer's registers behind an index; with an index of 5 or above, reads give FFh
 * and writes are dropped.
 */
#include "platform/vga/sequencer.h"

namespace orvex::vga {

std::uint8_t Sequencer::ReadData() const {
  return state_.index < seq::kCount ? state_.registers[state_.index] : 0xFF;
}

void Sequencer::WriteData(std::uint8_t value) {
  if (state_.index < seq::kCount) state_.registers[state_.index] = value;
}

void Sequencer::Load(const std::array<std::uint8_t, seq::kCount>& values) {
  state_.registers = values;
}

}  // namespace orvex::vga
