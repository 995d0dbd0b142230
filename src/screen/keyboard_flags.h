// The BIOS keyboard flags byte (0040:0017) as the graphics screens use it:
// the keypad set to digits (NumLock) while they read keys, and the byte put
// back when they end.
#pragma once

#include <cstdint>

namespace orvex {

std::uint8_t KeyboardFlags();
void PutKeyboardFlags(std::uint8_t flags);
// Sets the NumLock bit, so that the numeric keypad gives the digits 1 to 9.
void SetNumLock();

}  // namespace orvex
