// The key read of every graphics screen: a character, or an extended key's
// scan code + 128, through the BIOS keyboard service.
#include "screen/key_read.h"

#include "platform/pc/machine.h"

namespace orvex {
namespace {

constexpr std::uint8_t kKeyboardBios = 0x16;
constexpr std::uint16_t kReadKey = 0x0000;    // AH = 0: wait for a key, AL char, AH scan code
constexpr std::uint16_t kKeyStatus = 0x0100;  // AH = 1: ZF clear when a key is waiting

}  // namespace

bool KeyPressed() {
  pc::CpuRegisters regs;
  regs.ax = kKeyStatus;
  regs.zero_flag = true;
  pc::ActiveMachine().CallBios(kKeyboardBios, regs);
  return !regs.zero_flag;
}

namespace {

struct BiosKey {
  std::uint8_t character = 0;
  std::uint8_t scan_code = 0;
};

BiosKey TakeKey() {
  // The wait is the program's own busy wait, so time passes and the window
  // stays alive while nobody types.
  while (!KeyPressed())
    pc::ActiveMachine().Idle();
  pc::CpuRegisters regs;
  regs.ax = kReadKey;
  pc::ActiveMachine().CallBios(kKeyboardBios, regs);
  return {static_cast<std::uint8_t>(regs.ax & 0xFF), static_cast<std::uint8_t>(regs.ax >> 8)};
}

}  // namespace

std::uint8_t ReadKeyCode() {
  const BiosKey key = TakeKey();
  if (key.character != 0) return key.character;
  // A 0 announces an extended key: its scan code comes with it.
  return static_cast<std::uint8_t>(key.scan_code + 128);
}

std::uint8_t PlainKeyReader::Read() {
  if (scan_code_pending) {
    scan_code_pending = false;
    return scan_code;
  }
  const BiosKey key = TakeKey();
  if (key.character == 0) {
    scan_code_pending = true;
    scan_code = key.scan_code;
  }
  return key.character;
}

}  // namespace orvex
