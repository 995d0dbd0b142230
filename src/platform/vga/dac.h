// The VGA's colour look-up table (DAC): 256 registers of 6-bit red, green
// and blue. Modelled: the write index (3C8h) and read index (3C7h) with
// their component counters and auto-increment, the data port (3C9h), the
// pixel mask (3C6h) and the DAC state read at 3C7h. An EGA has no DAC.
#pragma once

#include <array>
#include <cstdint>

namespace orvex::vga {

inline constexpr int kDacEntries = 256;
inline constexpr std::uint8_t kDacComponentMask = 0x3F;

struct DacEntry {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const DacEntry&) const = default;
};

struct DacState {
  std::array<DacEntry, kDacEntries> entries{};
  std::uint8_t write_index = 0;
  std::uint8_t read_index = 0;
  int write_component = 0;  // 0 red, 1 green, 2 blue
  int read_component = 0;
  DacEntry pending{};
  bool reading = false;  // the last index written was the read index
  std::uint8_t pixel_mask = 0xFF;
};

class Dac {
 public:
  const DacState& state() const { return state_; }
  void WriteWriteIndex(std::uint8_t index);
  void WriteReadIndex(std::uint8_t index);
  std::uint8_t ReadWriteIndex() const { return state_.write_index; }
  std::uint8_t ReadState() const;
  void WriteData(std::uint8_t value);
  std::uint8_t ReadData();
  void WritePixelMask(std::uint8_t mask) { state_.pixel_mask = mask; }
  std::uint8_t ReadPixelMask() const { return state_.pixel_mask; }

  // The BIOS: one register at once.
  void SetEntry(int index, DacEntry entry);
  const DacEntry& Entry(int index) const { return state_.entries[static_cast<std::size_t>(index)]; }

 private:
  DacState state_;
};

}  // namespace orvex::vga
