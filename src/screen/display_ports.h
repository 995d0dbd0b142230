// The card's ports and memory as the screen image programs them directly:
// the CRT controller (found through the BIOS data area), the attribute and
// graphics controllers, and the page at segment A000h.
#pragma once

#include <cstdint>

#include "platform/pc/ports.h"
#include "screen/fast_pixels.h"

namespace orvex::screen_ports {

inline constexpr std::uint16_t kBiosDataSegment = 0x40;
inline constexpr std::uint16_t kCrtPortOffset = 0x63;    // 3D4h on a colour card
inline constexpr std::uint16_t kStatusPortDistance = 6;  // input status 1 = CRT index + 6
inline constexpr std::uint8_t kVerticalRetrace = 0x08;   // input status bit 3

inline constexpr pc::Port kAttributePort = 0x3C0;
inline constexpr pc::Port kGraphicsPort = 0x3CE;
inline constexpr std::uint16_t kVideoSegment = 0xA000;

// The CRT controller's index port; data is at index port + 1.
inline pc::Port CrtIndexPort() {
  return pc::PeekWord(kBiosDataSegment, kCrtPortOffset);
}
inline pc::Port StatusPort(pc::Port crt_index_port) {
  return static_cast<pc::Port>(crt_index_port + kStatusPortDistance);
}

// One 16-bit write to an index/data pair: register number low, value high.
inline void WriteIndexed(pc::Port index_port, std::uint8_t reg, std::uint8_t value) {
  pc::outw(index_port, static_cast<std::uint16_t>(reg | (value << 8)));
}

// Offset of the byte holding pixel (x, y) in every plane. 16-bit, as the
// segment offset is on the PC.
inline std::uint16_t PageOffset(std::uint16_t x, std::uint16_t y) {
  return static_cast<std::uint16_t>(y * kPageRowBytes + x / 8);
}

// Lets `ms` milliseconds of machine time pass (the run time's Delay). A stop
// of the run cuts it short after one pass, which still lets the devices and
// the display see what just changed: nobody waits for a monitor to settle.
inline void WaitMilliseconds(int ms) {
  pc::Machine& machine = pc::ActiveMachine();
  const pc::MachineTime until = machine.Now() + ms * pc::kNanosPerMilli;
  do {
    machine.Idle(until > machine.Now() ? until - machine.Now() : 0);
  } while (machine.Now() < until && !machine.stop_requested());
}

}  // namespace orvex::screen_ports
