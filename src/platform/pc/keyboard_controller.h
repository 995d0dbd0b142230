// The keyboard side of the PC: the keyboard controller's data port 0x60, its
// status port 0x64, port B at 0x61 (bit 7 acknowledges a key, as on the XT)
// and IRQ 1, with a keyboard that sends set-1 scan codes.
//
// Modelled: key presses and releases become scan-code bytes (with the 0xE0
// prefix for the grey keys) that wait in the keyboard; one byte at a time
// sits in the controller's output buffer, which raises IRQ 1 while full.
// Reading 0x60 or pulsing bit 7 of 0x61 empties the buffer, and the next
// byte follows about half a millisecond later, as a keyboard sends them.
// Not modelled: controller and keyboard commands (writes to 0x60 and 0x64),
// typematic repeat, the LEDs, and the speaker bits of port B (kept, unused).
#pragma once

#include <cstdint>
#include <deque>

#include "platform/pc/event_source.h"
#include "platform/pc/io_bus.h"
#include "platform/pc/machine_time.h"
#include "platform/pc/scan_codes.h"

namespace orvex::pc {

class Machine;

namespace kbc {
inline constexpr Port kDataPort = 0x60;
inline constexpr Port kPortB = 0x61;
inline constexpr Port kStatusPort = 0x64;
inline constexpr int kKeyboardIrq = 1;
inline constexpr std::uint8_t kAcknowledge = 0x80;  // port B bit 7
// Status register bits.
inline constexpr std::uint8_t kOutputFull = 0x01;
inline constexpr std::uint8_t kSystemFlag = 0x04;
inline constexpr std::uint8_t kNotInhibited = 0x10;
// Time between two bytes from the keyboard.
inline constexpr MachineTime kByteInterval = 500 * kNanosPerMicro;
}  // namespace kbc

struct KeyboardControllerState {
  std::deque<std::uint8_t> waiting;  // bytes the keyboard has still to send
  std::uint8_t output = 0;           // last byte put into the output buffer
  bool output_full = false;
  std::uint8_t port_b = 0;
  MachineTime next_byte_time = 0;  // not before this
  std::uint32_t bytes_sent = 0;
};

class KeyboardController : public IoDevice, public EventSource {
 public:
  explicit KeyboardController(Machine& machine);

  void PressKey(PcKey key);
  void ReleaseKey(PcKey key);
  // Press and release.
  void StrokeKey(PcKey key);
  // A raw byte from the keyboard.
  void SendByte(std::uint8_t byte);

  // Nothing waiting in the keyboard or the output buffer.
  bool Idle() const { return state_.waiting.empty() && !state_.output_full; }
  const KeyboardControllerState& state() const { return state_; }

  std::uint8_t ReadPort(Port port) override;
  void WritePort(Port port, std::uint8_t value) override;
  MachineTime NextEventTime() const override;
  void RunEvent() override;

 private:
  void EmptyOutputBuffer();

  Machine& machine_;
  KeyboardControllerState state_;
};

}  // namespace orvex::pc
