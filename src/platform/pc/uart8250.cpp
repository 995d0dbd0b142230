/*
 * Turns level changes on the DSR input into modem-status interrupts and answers the program's port
 * accesses from one shared register state. A change sets a delta bit that stays until the modem
 * status register is read. Each path that can alter the interrupt condition ends by recomputing
 * the line to the interrupt controller.
 */
#include "platform/pc/uart8250.h"

#include "platform/pc/machine.h"

namespace orvex::pc {

Uart8250::Uart8250(Machine& machine, Port base, int irq)
    : pic_(machine.pic()), base_(base), irq_(irq) {
  machine.bus().Map(base_, static_cast<Port>(base_ + uart::kPortCount - 1), this);
}

void Uart8250::SetDsr(bool high, MachineTime /*t*/) {
  const bool was_high = (state_.msr & uart::kDsr) != 0;
  // A repeated level must not set the delta bit, or the program would see a change that never
  // happened.
  if (high == was_high) return;
  ++state_.dsr_changes;
  // From 0x00, going high gives 0x22; a read leaves 0x20, and going low then gives 0x02.
  state_.msr = static_cast<std::uint8_t>((state_.msr & ~uart::kDsr) | (high ? uart::kDsr : 0) |
                                         uart::kDeltaDsr);
  UpdateInterruptLine();
}

std::uint8_t Uart8250::ReadPort(Port port) {
  const bool dlab = state_.lcr & uart::kDivisorLatchAccess;
  switch (port - base_) {
    case uart::kData:
      return dlab ? static_cast<std::uint8_t>(state_.divisor & 0xFF) : 0;
    case uart::kInterruptEnable:
      return dlab ? static_cast<std::uint8_t>(state_.divisor >> 8) : state_.ier;
    case uart::kInterruptId:
      // OUT2 plays no part here, so a request can show while the controller's line is low.
      return InterruptRequested() ? uart::kModemStatusPending : uart::kNoInterruptPending;
    case uart::kLineControl:
      return state_.lcr;
    case uart::kModemControl:
      return state_.mcr;
    case uart::kLineStatus:
      return uart::kTransmitHoldingEmpty | uart::kTransmitterEmpty;
    case uart::kModemStatus:
      return ReadModemStatus();
    default:
      return state_.scratch;
  }
}

void Uart8250::WritePort(Port port, std::uint8_t value) {
  const bool dlab = state_.lcr & uart::kDivisorLatchAccess;
  switch (port - base_) {
    case uart::kData:
      if (dlab) state_.divisor = static_cast<std::uint16_t>((state_.divisor & 0xFF00) | value);
      break;  // a character sent goes nowhere
    case uart::kInterruptEnable:
      if (dlab) {
        state_.divisor = static_cast<std::uint16_t>((state_.divisor & 0x00FF) | (value << 8));
      } else {
        state_.ier = value & 0x0F;
      }
      break;
    case uart::kLineControl:
      state_.lcr = value;
      break;
    case uart::kModemControl:
      state_.mcr = value & 0x1F;
      break;
    case uart::kScratch:
      state_.scratch = value;
      break;
    default:
      break;  // IIR, LSR and MSR are read-only here
  }
  // Setting OUT2 or the IER bit while a delta is already waiting raises the line at once.
  UpdateInterruptLine();
}

}  // namespace orvex::pc
