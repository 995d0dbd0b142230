// The sequencer (3C4h index, 3C5h data). Modelled: its five registers with
// read-back, and the map mask that selects the planes a CPU write reaches.
// Not modelled: clocking, character maps, chain-4 and odd/even addressing
// (the 16-colour modes use none of them).
#pragma once

#include <array>
#include <cstdint>

#include "platform/vga/registers.h"

namespace orvex::vga {

struct SequencerState {
  std::uint8_t index = 0;
  std::array<std::uint8_t, seq::kCount> registers{};
};

class Sequencer {
 public:
  static constexpr std::uint8_t kPlaneBits = 0x0F;

  const SequencerState& state() const { return state_; }
  std::uint8_t ReadIndex() const { return state_.index; }
  void WriteIndex(std::uint8_t value) { state_.index = value; }
  std::uint8_t ReadData() const;
  void WriteData(std::uint8_t value);
  void Load(const std::array<std::uint8_t, seq::kCount>& values);

  std::uint8_t map_mask() const { return state_.registers[seq::kMapMask] & kPlaneBits; }

 private:
  SequencerState state_;
};

}  // namespace orvex::vga
