/*
 * Peeks and pokes the BIOS flags byte in place and holds no copy, so a caller must keep the old
 * value to restore it.
 */
#include "screen/keyboard_flags.h"

#include "platform/pc/ports.h"

namespace orvex {
namespace {

constexpr std::uint16_t kBiosSegment = 0x40;
constexpr std::uint16_t kKeyboardFlagsOffset = 0x17;
constexpr std::uint8_t kNumLock = 0x20;

}  // namespace

std::uint8_t KeyboardFlags() {
  return pc::PeekByte(kBiosSegment, kKeyboardFlagsOffset);
}

void PutKeyboardFlags(std::uint8_t flags) {
  pc::PokeByte(kBiosSegment, kKeyboardFlagsOffset, flags);
}

// ORs in one bit: 0x40 becomes 0x60, the rest stays.
void SetNumLock() {
  PutKeyboardFlags(static_cast<std::uint8_t>(KeyboardFlags() | kNumLock));
}

}  // namespace orvex
