/*
 * Keeps the colour table behind the one-byte data port. Writing an index restarts its component
 * count at red, and three data bytes then make one entry and move that index on. Bytes written
 * gather in a pending entry, so a colour sent through the port reaches the table whole.
 */
#include "platform/vga/dac.h"

namespace orvex::vga {
namespace {

constexpr std::uint8_t kStateReading = 0x03;
constexpr std::uint8_t kStateWriting = 0x00;

std::uint8_t& Component(DacEntry& entry, int component) {
  return component == 0 ? entry.red : component == 1 ? entry.green : entry.blue;
}

}  // namespace

void Dac::WriteWriteIndex(std::uint8_t index) {
  state_.write_index = index;
  state_.write_component = 0;
  state_.reading = false;
}

void Dac::WriteReadIndex(std::uint8_t index) {
  state_.read_index = index;
  state_.read_component = 0;
  state_.reading = true;
}

std::uint8_t Dac::ReadState() const {
  return state_.reading ? kStateReading : kStateWriting;
}

void Dac::WriteData(std::uint8_t value) {
  Component(state_.pending, state_.write_component) = value & kDacComponentMask;
  if (++state_.write_component < 3) return;
  state_.entries[state_.write_index] = state_.pending;
  state_.write_component = 0;
  // Eight bits wide, so it wraps from 255 to 0 and stays inside the table.
  ++state_.write_index;
}

std::uint8_t Dac::ReadData() {
  const std::uint8_t value = Component(state_.entries[state_.read_index], state_.read_component);
  if (++state_.read_component == 3) {
    state_.read_component = 0;
    ++state_.read_index;
  }
  return value;
}

void Dac::SetEntry(int index, DacEntry entry) {
  entry.red &= kDacComponentMask;
  entry.green &= kDacComponentMask;
  entry.blue &= kDacComponentMask;
  // The cast wraps the index: 256 lands in entry 0.
  state_.entries[static_cast<std::uint8_t>(index)] = entry;
}

}  // namespace orvex::vga
