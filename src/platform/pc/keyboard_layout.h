// The US keyboard layout as the BIOS keyboard handler translates it: a make
// code and the shift state at 0040:0017 give the word the BIOS puts into its
// buffer, (scan code << 8) | character, with character 0 for the extended
// keys (function keys, cursor keys, Alt combinations).
//
// The codes are those int 16h function 0 returns: the grey cursor keys give
// the same word as the keypad's, and combinations that only the enhanced
// functions (10h, 11h) report, F11 and F12 among them, give no key.
#pragma once

#include <cstdint>

#include "platform/pc/scan_codes.h"

namespace orvex::pc {

// 0 when the key gives nothing to the buffer (a shift key, an unsupported
// combination).
std::uint16_t BiosKeyCode(PcKey key, std::uint8_t keyboard_flags);

}  // namespace orvex::pc
