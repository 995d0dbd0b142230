// Port and memory access as the station's code writes it (outb(base + 4, 0x0E)),
// on the active machine. Every port access costs machine time.
#pragma once

#include <cstdint>

#include "platform/pc/machine.h"

namespace orvex::pc {

inline std::uint8_t inb(Port port) {
  return ActiveMachine().In8(port);
}
inline void outb(Port port, std::uint8_t value) {
  ActiveMachine().Out8(port, value);
}
inline std::uint16_t inw(Port port) {
  return ActiveMachine().In16(port);
}
inline void outw(Port port, std::uint16_t value) {
  ActiveMachine().Out16(port, value);
}

inline void DisableInterrupts() {
  ActiveMachine().DisableInterrupts();
}
inline void EnableInterrupts() {
  ActiveMachine().EnableInterrupts();
}
inline InterruptHandler GetIntVec(std::uint8_t number) {
  return ActiveMachine().GetVector(number);
}
inline void SetIntVec(std::uint8_t number, InterruptHandler h) {
  ActiveMachine().SetVector(number, h);
}

// Real-mode segment:offset memory (the BIOS data area at 0040h, display
// memory at A000h).
inline std::uint32_t Linear(std::uint16_t segment, std::uint16_t offset) {
  return (static_cast<std::uint32_t>(segment) << 4) + offset;
}
inline std::uint8_t PeekByte(std::uint16_t segment, std::uint16_t offset) {
  return ActiveMachine().ReadMemory(Linear(segment, offset));
}
inline void PokeByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
  ActiveMachine().WriteMemory(Linear(segment, offset), value);
}
inline std::uint16_t PeekWord(std::uint16_t segment, std::uint16_t offset) {
  return static_cast<std::uint16_t>(
      PeekByte(segment, offset) | (PeekByte(segment, static_cast<std::uint16_t>(offset + 1)) << 8));
}

}  // namespace orvex::pc
