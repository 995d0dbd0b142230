// Display memory: four bit planes and the four latches between them and the
// CPU. A CPU read loads all four latches from one address and answers
// through the read mode; a CPU write combines the CPU byte, set/reset and
// the latches as the graphics controller says and stores into the planes the
// sequencer's map mask enables. The planes are kept packed, one 32-bit word
// per address with plane p in byte p, so that one access touches all four.
//
// An EGA with less than 256 KB has smaller planes; addresses wrap at the
// plane size as they do on the card.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/vga/graphics_controller.h"

namespace orvex::vga {

inline constexpr int kPlaneCount = 4;

class DisplayMemory {
 public:
  explicit DisplayMemory(std::uint32_t plane_bytes);

  std::uint32_t plane_bytes() const { return plane_bytes_; }
  std::uint8_t Read(std::uint32_t offset, const PlaneOperation& op) {
    latches_ = cells_[Wrap(offset)];
    if (op.read_compare) return CompareLatches(op);
    return static_cast<std::uint8_t>(latches_ >> (8 * op.read_map));
  }
  void Write(std::uint32_t offset, std::uint8_t value, const PlaneOperation& op,
             std::uint8_t map_mask);

  // Direct access for the BIOS, the renderer and tests.
  std::uint8_t PlaneByte(int plane, std::uint32_t offset) const {
    return static_cast<std::uint8_t>(cells_[Wrap(offset)] >> (8 * plane));
  }
  void SetPlaneByte(int plane, std::uint32_t offset, std::uint8_t value);
  // All four planes at `offset`, plane p in byte p.
  std::uint32_t Cell(std::uint32_t offset) const { return cells_[Wrap(offset)]; }
  std::uint8_t Latch(int plane) const { return static_cast<std::uint8_t>(latches_ >> (8 * plane)); }
  std::uint32_t latches() const { return latches_; }
  void Clear();

 private:
  std::uint8_t CompareLatches(const PlaneOperation& op) const;
  std::uint32_t Wrap(std::uint32_t offset) const {
    return offset < plane_bytes_ ? offset : offset % plane_bytes_;
  }

  std::uint32_t plane_bytes_;
  std::vector<std::uint32_t> cells_;
  std::uint32_t latches_ = 0;
};

}  // namespace orvex::vga
