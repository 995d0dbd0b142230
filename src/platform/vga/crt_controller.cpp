/*
 * Stores the CRT registers by index and joins line numbers and addresses that are split over
 * several of them; vga_ switches on the write protection and the tenth bit of line numbers.
 */
#include "platform/vga/crt_controller.h"

namespace orvex::vga {
namespace {

constexpr unsigned kPixelsPerCharacterClock = 8;
constexpr std::uint8_t kLastProtectedRegister = 0x07;

}  // namespace

std::uint8_t CrtController::ReadData() const {
  return state_.index < crtc::kCount ? state_.registers[state_.index] : 0xFF;
}

void CrtController::WriteData(std::uint8_t value) {
  if (state_.index >= crtc::kCount) return;
  std::uint8_t& reg = state_.registers[state_.index];
  const bool protect =
      vga_ && (state_.registers[crtc::kVerticalRetraceEnd] & crtc::kProtectRegisters0To7);
  // The register that holds the lock lies above the protected range, so it can still be written to
  // lift the protection.
  if (protect && state_.index <= kLastProtectedRegister) {
    if (state_.index == crtc::kOverflow) {
      reg = static_cast<std::uint8_t>((reg & ~crtc::kOverflowLineCompare8) |
                                      (value & crtc::kOverflowLineCompare8));
    }
    return;
  }
  reg = value;
}

void CrtController::Load(const std::array<std::uint8_t, crtc::kCount>& values) {
  state_.registers = values;
}

std::uint16_t CrtController::StartAddress() const {
  return static_cast<std::uint16_t>((state_.registers[crtc::kStartAddressHigh] << 8) |
                                    state_.registers[crtc::kStartAddressLow]);
}

std::uint16_t CrtController::LineCompare() const {
  unsigned line = state_.registers[crtc::kLineCompare];
  if (state_.registers[crtc::kOverflow] & crtc::kOverflowLineCompare8) line |= 0x100;
  if (vga_ && (state_.registers[crtc::kMaximumScanLine] & crtc::kMaxScanLineCompare9))
    line |= 0x200;
  return static_cast<std::uint16_t>(line);
}

std::uint16_t CrtController::VerticalDisplayEnd() const {
  unsigned line = state_.registers[crtc::kVerticalDisplayEnd];
  const std::uint8_t overflow = state_.registers[crtc::kOverflow];
  if (overflow & crtc::kOverflowVerticalDisplayEnd8) line |= 0x100;
  if (vga_ && (overflow & crtc::kOverflowVerticalDisplayEnd9)) line |= 0x200;
  return static_cast<std::uint16_t>(line);
}

unsigned CrtController::DisplayedWidthPixels() const {
  // The register holds the character count less one: 79 gives 80 characters, or 640 pixels.
  return (state_.registers[crtc::kHorizontalDisplayEnd] + 1u) * kPixelsPerCharacterClock;
}

}  // namespace orvex::vga
