// The BIOS's timer interrupt handler on vector 8: on every IRQ 0 it counts
// the tick at 0040:006C, turns the count over at midnight (1573040 ticks a
// day) and raises the midnight flag at 0040:0070, then ends the interrupt.
// The user timer hook (int 1Ch) and the floppy motor count are not modelled.
#pragma once

#include "platform/pc/machine.h"

namespace orvex::pc {

inline constexpr std::uint8_t kTimerVector = 8;

// The handler as installed at machine start; the context is the Machine.
InterruptHandler BiosTimerHandler(Machine& machine);

}  // namespace orvex::pc
