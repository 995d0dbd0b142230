/*
 * Takes index and data in turn through one write function, with data_next telling which comes
 * next, and stores the data under the masked index.
 */
#include "platform/vga/attribute_controller.h"

namespace orvex::vga {
namespace {

constexpr std::uint8_t kIndexAndSource = ac::kIndexMask | ac::kPaletteAddressSource;

}  // namespace

void AttributeController::Write(std::uint8_t value) {
  if (!state_.data_next) {
    state_.index = value & kIndexAndSource;
    state_.data_next = true;
    return;
  }
  // Flipped before the checks, so a write that is ignored still uses up its data turn.
  state_.data_next = false;
  const std::uint8_t reg = state_.index & ac::kIndexMask;
  if (reg >= ac::kCount) return;
  if (reg < ac::kPaletteCount && display_enabled()) return;  // palette locked while displaying
  state_.registers[reg] = value;
}

std::uint8_t AttributeController::ReadData() const {
  const std::uint8_t reg = state_.index & ac::kIndexMask;
  return reg < ac::kCount ? state_.registers[reg] : 0xFF;
}

void AttributeController::Load(const std::array<std::uint8_t, ac::kCount>& values) {
  state_.registers = values;
  state_.index = ac::kPaletteAddressSource;
  state_.data_next = false;
}

void AttributeController::BiosSetRegister(std::uint8_t reg, std::uint8_t value) {
  if (reg < ac::kCount) state_.registers[reg] = value;
  // With the source bit set again, palette writes through Write are ignored until an index without
  // it is written.
  state_.index = ac::kPaletteAddressSource;
  state_.data_next = false;
}

}  // namespace orvex::vga
