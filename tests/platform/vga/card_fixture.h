// A virtual-time machine with a card, programmed through its ports as the
// station does.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/pc/machine.h"
#include "platform/vga/registers.h"
#include "platform/vga/vga_card.h"
#include "platform/vga/video_bios.h"

namespace orvex::vga {

class CardTest : public ::testing::Test {
 protected:
  explicit CardTest(CardKind kind = CardKind::kVga, unsigned memory_kb = kFullMemoryKb)
      : card_(machine_, kind, memory_kb) {
    pc::SetActiveMachine(&machine_);
  }
  ~CardTest() override { pc::SetActiveMachine(nullptr); }

  void SetMode(std::uint8_t mode) {
    pc::CpuRegisters regs;
    regs.ax = mode;
    machine_.CallBios(0x10, regs);
  }
  // One 16-bit write: register in the low byte, value in the high byte.
  void Indexed(pc::Port port, std::uint8_t index, std::uint8_t value) {
    machine_.Out16(port, static_cast<std::uint16_t>(index | (value << 8)));
  }
  void Gc(std::uint8_t index, std::uint8_t value) { Indexed(kGraphicsIndex, index, value); }
  void MapMask(std::uint8_t planes) { Indexed(kSequencerIndex, seq::kMapMask, planes); }
  std::uint8_t ReadCrtc(std::uint8_t index) {
    machine_.Out8(kCrtcIndex, index);
    return machine_.In8(kCrtcData);
  }
  std::uint8_t Peek(std::uint16_t offset) {
    return machine_.ReadMemory(kDisplayMemoryFirst + offset);
  }
  void Poke(std::uint16_t offset, std::uint8_t value) {
    machine_.WriteMemory(kDisplayMemoryFirst + offset, value);
  }
  // Plane bytes at `offset` as the four planes hold them.
  std::uint32_t Cell(std::uint16_t offset) const { return card_.memory().Cell(offset); }

  pc::Machine machine_{pc::TimeBase::kVirtual};
  VgaCard card_;
};

}  // namespace orvex::vga
