/*
 * Turns raw keyboard bytes into BIOS key words and hands them to the program. The interrupt side
 * reads one byte from port 0x60 per call and passes it to HandleScanCode, which updates modifier
 * or lock bits, or gets a word from BiosKeyCode and pushes it. The service side takes the words
 * out again. The two meet in the BIOS data area, where the shift flags, the E0 marker and the key
 * buffer live, so a read that waits needs interrupts enabled for the buffer to fill.
 */
#include "platform/pc/bios_keyboard.h"

#include "platform/pc/bios_data_area.h"
#include "platform/pc/keyboard_controller.h"
#include "platform/pc/keyboard_layout.h"
#include "platform/pc/pic8259.h"

namespace orvex::pc {

namespace {

constexpr std::uint8_t kLeftShiftScan = 0x2A;
constexpr std::uint8_t kRightShiftScan = 0x36;
constexpr std::uint8_t kCtrlScan = 0x1D;
constexpr std::uint8_t kAltScan = 0x38;
constexpr std::uint8_t kCapsLockScan = 0x3A;
constexpr std::uint8_t kNumLockScan = 0x45;
constexpr std::uint8_t kScrollLockScan = 0x46;
constexpr std::uint8_t kInsertScan = 0x52;
// What a key-status call that finds no key costs, about what the BIOS call
// takes on a PC.
constexpr MachineTime kEmptyStatusCost = 10 * kNanosPerMicro;

// A held modifier: its bit in the shift state.
std::uint8_t ModifierBit(std::uint8_t scan, bool extended) {
  // Ctrl and Alt share one bit between the plain and the E0-prefixed key.
  switch (scan) {
    case kLeftShiftScan:
      return extended ? 0 : bda::kLeftShift;  // E0 2A is a fake shift
    case kRightShiftScan:
      return extended ? 0 : bda::kRightShift;
    case kCtrlScan:
      return bda::kCtrl;
    case kAltScan:
      return bda::kAlt;
    default:
      return 0;
  }
}

struct LockKey {
  std::uint8_t scan;
  std::uint8_t state_bit;
  std::uint8_t held_bit;
};
constexpr LockKey kLockKeys[] = {
    {kCapsLockScan, bda::kCapsLock, bda::kCapsLockHeld},
    {kNumLockScan, bda::kNumLock, bda::kNumLockHeld},
    {kScrollLockScan, bda::kScrollLock, bda::kScrollLockHeld},
};

// Lock keys toggle once per press, however long they are held.
bool HandleLockKey(BiosDataArea& data, std::uint8_t scan, bool release, bool extended) {
  if (extended) return false;
  for (const LockKey& lock : kLockKeys) {
    if (scan != lock.scan) continue;
    std::uint8_t held = data.Byte(bda::kKeyboardFlags2);
    if (release) {
      held &= static_cast<std::uint8_t>(~lock.held_bit);
    } else if (!(held & lock.held_bit)) {
      // Repeats of a held key find held_bit set and skip the toggle: 3A 3A BA flips Caps Lock
      // once, and the release clears just the held bit.
      held |= lock.held_bit;
      data.set_keyboard_flags(data.keyboard_flags() ^ lock.state_bit);
    }
    data.SetByte(bda::kKeyboardFlags2, held);
    return true;
  }
  return false;
}

void HandleScanCode(BiosDataArea& data, std::uint8_t code) {
  std::uint8_t status3 = data.Byte(bda::kKeyboardStatus3);
  // The prefix is tested first because E0 has the release bit set as well. The marker is kept in
  // the data area since the byte it applies to comes with a later interrupt.
  if (code == scan::kExtendedPrefix) {
    data.SetByte(bda::kKeyboardStatus3, status3 | bda::kLastWasE0);
    return;
  }
  const bool extended = (status3 & bda::kLastWasE0) != 0;
  data.SetByte(bda::kKeyboardStatus3, status3 & static_cast<std::uint8_t>(~bda::kLastWasE0));
  // E0 C8 ends up here with extended set, release true and make 0x48.
  const bool release = (code & scan::kReleaseBit) != 0;
  const std::uint8_t make = code & static_cast<std::uint8_t>(~scan::kReleaseBit);

  if (const std::uint8_t bit = ModifierBit(make, extended)) {
    const std::uint8_t flags = data.keyboard_flags();
    data.set_keyboard_flags(release ? flags & static_cast<std::uint8_t>(~bit) : flags | bit);
    return;
  }
  // Lock keys need their releases to clear the held bit, so they are handled before other releases
  // are dropped.
  if (HandleLockKey(data, make, release, extended) || release) return;
  const std::uint8_t flags = data.keyboard_flags();
  const std::uint16_t key = BiosKeyCode(PcKey{make, extended}, flags);
  if (key == 0) return;
  // Scan 0x52 as the digit 0 gives 0x5230 and leaves the Insert state alone; 0x5200 toggles it.
  if (make == kInsertScan && (key & 0xFF) == 0) data.set_keyboard_flags(flags ^ bda::kInsert);
  data.PushKey(key);  // a full buffer drops the key
}

void BiosKeyboardInterrupt(void* context) {
  Machine& machine = *static_cast<Machine*>(context);
  const std::uint8_t code = machine.In8(kbc::kDataPort);
  const std::uint8_t port_b = machine.In8(kbc::kPortB);
  // The read above has already emptied the output buffer. Setting bit 7 and then writing the old
  // value back leaves port B as it was found.
  machine.Out8(kbc::kPortB, port_b | kbc::kAcknowledge);
  machine.Out8(kbc::kPortB, port_b);
  HandleScanCode(machine.bios_data(), code);
  machine.Out8(pic::kCommandPort, pic::kNonSpecificEoi);
}

std::uint8_t High(std::uint16_t v) {
  return static_cast<std::uint8_t>(v >> 8);
}

}  // namespace

InterruptHandler BiosKeyboardHandler(Machine& machine) {
  return {&BiosKeyboardInterrupt, &machine};
}

void BiosKeyboardService(Machine& machine, CpuRegisters& regs) {
  BiosDataArea& data = machine.bios_data();
  switch (High(regs.ax)) {
    case int16::kReadKey:
    case int16::kExtendedReadKey: {
      // The BIOS waits with interrupts enabled, so that the key can come.
      const bool saved_flag = machine.interrupts_enabled();
      // Enabling also delivers an interrupt that is already pending; the caller's flag is put back
      // once a key is there.
      if (!saved_flag) machine.EnableInterrupts();
      while (data.KeyBufferEmpty())
        machine.Idle();
      if (!saved_flag) machine.DisableInterrupts();
      regs.ax = data.PopKey();
      break;
    }
    case int16::kKeyStatus:
    case int16::kExtendedKeyStatus:
      regs.zero_flag = data.KeyBufferEmpty();
      if (!regs.zero_flag) {
        regs.ax = data.PeekKey();
      } else {
        machine.Spend(kEmptyStatusCost);  // a loop polling for a key lets time pass
      }
      break;
    case int16::kShiftState:
      regs.ax = static_cast<std::uint16_t>((regs.ax & 0xFF00) | data.keyboard_flags());
      break;
    default:
      break;
  }
}

// Aborts when no machine is active.
bool BiosKeyWaiting(std::uint16_t key) {
  return ActiveMachine().bios_data().KeyBufferHolds(key);
}

}  // namespace orvex::pc
