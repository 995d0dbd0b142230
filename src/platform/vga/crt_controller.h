// The CRT controller (3D4h index, 3D5h data). Modelled: the 25 registers with
// read-back through the data port, the start address, preset row scan,
// offset, vertical display end and the line compare with its high bits in
// the overflow (bit 4) and, on VGA, the maximum scan line (bit 6); the VGA's
// write protection of registers 0 to 7 (bit 7 of register 11h), which spares
// the line compare bit of the overflow register. Not modelled: the sync
// timing registers (the frame timing is fixed per card), cursor, double
// scanning and character-row scan counts (one memory row per scan line).
//
// A real EGA cannot read most of these registers back; the model answers on
// both cards, because the station's split code reads the overflow and the
// maximum scan line before changing them.
#pragma once

#include <array>
#include <cstdint>

#include "platform/vga/registers.h"

namespace orvex::vga {

struct CrtControllerState {
  std::uint8_t index = 0;
  std::array<std::uint8_t, crtc::kCount> registers{};
};

class CrtController {
 public:
  explicit CrtController(bool vga) : vga_(vga) {}

  const CrtControllerState& state() const { return state_; }
  std::uint8_t ReadIndex() const { return state_.index; }
  void WriteIndex(std::uint8_t value) { state_.index = value; }
  std::uint8_t ReadData() const;
  void WriteData(std::uint8_t value);
  // The BIOS mode set: all registers at once, past the write protection.
  void Load(const std::array<std::uint8_t, crtc::kCount>& values);

  std::uint8_t Register(std::uint8_t index) const { return state_.registers[index]; }
  std::uint16_t StartAddress() const;
  // 10 bits on VGA, 9 on EGA. The lines after this one show memory from 0.
  std::uint16_t LineCompare() const;
  // The last displayed line (10 bits on VGA, 9 on EGA).
  std::uint16_t VerticalDisplayEnd() const;
  unsigned DisplayedLines() const { return VerticalDisplayEnd() + 1u; }
  unsigned DisplayedWidthPixels() const;
  // Bytes from one scan line to the next in each plane (offset register in
  // words).
  unsigned RowPitchBytes() const { return 2u * state_.registers[crtc::kOffset]; }

 private:
  bool vga_;
  CrtControllerState state_;
};

}  // namespace orvex::vga
