/*
 * Queues the keyboard's bytes and feeds them to the CPU one at a time. SendByte appends to the
 * queue, the machine calls RunEvent when NextEventTime falls due, and that fills the output buffer
 * and raises IRQ 1. No further byte is announced until EmptyOutputBuffer runs, from a read of the
 * data port or an acknowledge pulse on port B.
 */
#include "platform/pc/keyboard_controller.h"

#include <algorithm>

#include "platform/pc/machine.h"

namespace orvex::pc {

KeyboardController::KeyboardController(Machine& machine) : machine_(machine) {
  machine_.bus().Map(kbc::kDataPort, kbc::kPortB, this);
  machine_.bus().Map(kbc::kStatusPort, kbc::kStatusPort, this);
}

void KeyboardController::SendByte(std::uint8_t byte) {
  state_.waiting.push_back(byte);
  // After a quiet spell the byte is due at once; otherwise the gap after the previous byte still
  // holds.
  state_.next_byte_time = std::max(state_.next_byte_time, machine_.Now());
  machine_.Reschedule();
}

void KeyboardController::PressKey(PcKey key) {
  if (key.extended) SendByte(scan::kExtendedPrefix);
  SendByte(key.scan);
}

void KeyboardController::ReleaseKey(PcKey key) {
  if (key.extended) SendByte(scan::kExtendedPrefix);
  SendByte(static_cast<std::uint8_t>(key.scan | scan::kReleaseBit));
}

void KeyboardController::StrokeKey(PcKey key) {
  PressKey(key);
  ReleaseKey(key);
}

MachineTime KeyboardController::NextEventTime() const {
  if (state_.output_full || state_.waiting.empty()) return kNever;
  return state_.next_byte_time;
}

void KeyboardController::RunEvent() {
  state_.output = state_.waiting.front();
  state_.waiting.pop_front();
  state_.output_full = true;
  ++state_.bytes_sent;
  machine_.pic().SetIrqLine(kbc::kKeyboardIrq, true);
}

void KeyboardController::EmptyOutputBuffer() {
  if (!state_.output_full) return;
  state_.output_full = false;
  state_.next_byte_time = machine_.Now() + kbc::kByteInterval;
  // Lowering the line lets the next byte raise it anew.
  machine_.pic().SetIrqLine(kbc::kKeyboardIrq, false);
  machine_.Reschedule();
}

std::uint8_t KeyboardController::ReadPort(Port port) {
  switch (port) {
    case kbc::kDataPort:
      // Emptying clears the full flag but not the byte, so it can still be returned, even to a
      // second read.
      EmptyOutputBuffer();
      return state_.output;
    case kbc::kPortB:
      return state_.port_b;
    case kbc::kStatusPort:
      return static_cast<std::uint8_t>((state_.output_full ? kbc::kOutputFull : 0) |
                                       kbc::kSystemFlag | kbc::kNotInhibited);
    default:
      return 0xFF;
  }
}

void KeyboardController::WritePort(Port port, std::uint8_t value) {
  if (port != kbc::kPortB) return;  // controller commands are not modelled
  // Only a change of bit 7 from 0 to 1 acknowledges; writing it again while set does nothing.
  const bool acknowledge = (value & kbc::kAcknowledge) && !(state_.port_b & kbc::kAcknowledge);
  state_.port_b = value;
  if (acknowledge) EmptyOutputBuffer();
}

}  // namespace orvex::pc
