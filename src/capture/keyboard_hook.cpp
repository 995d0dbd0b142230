/*
 * Takes over the keyboard interrupt during a capture and leaves the latest key press in
 * TheKeyboardHook for polling.
 */
#include "capture/keyboard_hook.h"

#include "capture/capture_state.h"
#include "platform/pc/ports.h"

namespace orvex {

namespace {

constexpr std::uint8_t kKeyboardVector = 9;
constexpr pc::Port kKeyboardData = 0x60;
constexpr pc::Port kKeyboardControl = 0x61;  // port B: bit 7 acknowledges the key
constexpr std::uint8_t kKeyboardAck = 0x80;
constexpr std::uint8_t kReleaseBit = 0x80;  // also set in the 0xE0 prefix byte
constexpr pc::Port kPicCommand = 0x20;
constexpr std::uint8_t kEndOfInterrupt = 0x20;

}  // namespace

void KeyboardHook(void* /*context*/) {
  const std::uint8_t code = pc::inb(kKeyboardData);
  // Releases and the 0xE0 prefix are skipped, so an arrow sent as 0xE0 0x4B is recorded as 0x4B.
  if ((code & kReleaseBit) == 0) {
    TheKeyboardHook.key_flag = 1;
    TheKeyboardHook.scan_code = code;
  }
  const std::uint8_t control = pc::inb(kKeyboardControl);
  pc::outb(kKeyboardControl, static_cast<std::uint8_t>(control | kKeyboardAck));
  pc::outb(kKeyboardControl, control);
  pc::DisableInterrupts();
  pc::outb(kPicCommand, kEndOfInterrupt);
  pc::EnableInterrupts();
}

void InstallKeyboardHook() {
  // Installing twice without a removal between would save the hook itself and lose the original
  // handler.
  TheKeyboardHook = KeyboardHookState{};
  SavedKeyboardVector = pc::GetIntVec(kKeyboardVector);
  pc::SetIntVec(kKeyboardVector, pc::InterruptHandler{&KeyboardHook, nullptr});
}

void RemoveKeyboardHook() {
  TheKeyboardHook = KeyboardHookState{};
  pc::SetIntVec(kKeyboardVector, SavedKeyboardVector);
}

std::uint8_t TakeCapturedKey() {
  // Clearing the flag first means a key arriving before the read is seen twice at worst; the
  // reverse order could lose it.
  TheKeyboardHook.key_flag = 0;
  return TheKeyboardHook.scan_code;
}

}  // namespace orvex
