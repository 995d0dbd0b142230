// A machine with a card for the display's tests, a console without a
// terminal, and the BIOS key read the program would use to see what reached
// the keyboard.
#pragma once

#include <memory>

#include "platform/console/console.h"
#include "platform/console/plain_terminal.h"
#include "platform/pc/machine.h"
#include "platform/vga/registers.h"
#include "platform/vga/vga_card.h"
#include "platform/vga/video_bios.h"

namespace orvex::display {

struct DisplayTestMachine {
  pc::Machine machine{pc::TimeBase::kVirtual};
  vga::VgaCard card{machine, vga::CardKind::kVga};
  console::Console no_terminal{
      std::make_unique<console::PlainTerminal>(console::TerminalStreams{-1, nullptr, nullptr})};

  DisplayTestMachine() {
    pc::SetActiveMachine(&machine);
    machine.SetVirtualTimeLimit(60 * pc::kNanosPerSecond);
  }
  void EnterGraphics() { vga::SetVideoMode(card, vga::kModeVga640x480); }
  void EnterText() { vga::SetVideoMode(card, vga::kModeText80x25); }

  // int 16h AH = 1, then AH = 0 when a key waits: the key's word, or 0.
  std::uint16_t TakeBiosKey() {
    for (int pass = 0; pass < 100; ++pass)
      machine.Idle();  // the keyboard's bytes arrive
    pc::CpuRegisters regs;
    regs.ax = 0x0100;
    machine.CallBios(0x16, regs);
    if (regs.zero_flag) return 0;
    regs.ax = 0x0000;
    machine.CallBios(0x16, regs);
    return regs.ax;
  }
};

}  // namespace orvex::display
