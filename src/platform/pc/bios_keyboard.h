// The BIOS keyboard: the interrupt handler on vector 9 that turns scan codes
// from port 0x60 into the shift state at 0040:0017 and words in the BIOS
// keyboard buffer (US layout, Num Lock honoured for the keypad), and the
// int 16h services the program's key reads use.
//
// int 16h: AH = 0 (and 10h) waits for a key and removes it, returning it in
// AX; the wait is a busy wait that lets machine time pass (Machine::Idle),
// so keys typed meanwhile arrive and window events are pumped. AH = 1 (and
// 11h) looks at the next key without removing it: zero flag set when there
// is none, else clear with the key in AX. AH = 2 returns the shift state in
// AL. Ctrl+Break, Ctrl+Alt+Del, Pause, Print Screen and Alt + keypad digits
// are not modelled.
#pragma once

#include <cstdint>

#include "platform/pc/machine.h"

namespace orvex::pc {

inline constexpr std::uint8_t kKeyboardVector = 9;
inline constexpr std::uint8_t kKeyboardService = 0x16;

namespace int16 {
inline constexpr std::uint8_t kReadKey = 0x00;
inline constexpr std::uint8_t kKeyStatus = 0x01;
inline constexpr std::uint8_t kShiftState = 0x02;
inline constexpr std::uint8_t kExtendedReadKey = 0x10;
inline constexpr std::uint8_t kExtendedKeyStatus = 0x11;
}  // namespace int16

// The handler as installed at machine start; the context is the Machine.
InterruptHandler BiosKeyboardHandler(Machine& machine);
// The int 16h service of `machine`.
void BiosKeyboardService(Machine& machine, CpuRegisters& regs);

// Whether `key` (scan << 8 | character) waits anywhere in the active
// machine's BIOS keyboard buffer.
bool BiosKeyWaiting(std::uint16_t key);

}  // namespace orvex::pc
