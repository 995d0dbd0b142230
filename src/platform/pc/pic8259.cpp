#include "platform/pc/pic8259.h"

#include "platform/pc/machine.h"

namespace orvex::pc {

Pic8259::Pic8259(Machine& machine) : machine_(machine) {
  machine_.bus().Map(pic::kCommandPort, pic::kDataPort, this);
}

void Pic8259::Deliver() {
  // A handler may enable interrupts and so come back here; each pass looks
  // at the state afresh.
  while (machine_.interrupts_enabled()) {
    const int irq = NextDeliverable();
    if (irq < 0) return;
    state_.irr &= static_cast<std::uint8_t>(~Bit(irq));
    state_.isr |= Bit(irq);
    machine_.RunInterrupt(static_cast<std::uint8_t>(pic::kVectorBase + irq));
  }
}

std::uint8_t Pic8259::ReadPort(Port port) {
  if (port == pic::kDataPort) return state_.imr;
  return state_.read_isr ? state_.isr : state_.irr;
}

void Pic8259::WritePort(Port port, std::uint8_t value) {
  if (port == pic::kDataPort) {
    state_.imr = value;
    DeliverPending();
    return;
  }
  WriteCommand(value);
}

void Pic8259::WriteCommand(std::uint8_t value) {
  if (value & pic::kIcw1Bit) return;  // initialisation is not modelled
  if (value & pic::kOcw3Bit) {
    if (value == pic::kOcw3ReadIrr) state_.read_isr = false;
    if (value == pic::kOcw3ReadIsr) state_.read_isr = true;
    return;
  }
  const std::uint8_t command = value & pic::kEoiMask;
  if (command == pic::kNonSpecificEoi) {
    ++state_.eoi_count;
    // The highest priority in service is the lowest bit.
    state_.isr &= static_cast<std::uint8_t>(state_.isr - 1);
  } else if (command == pic::kSpecificEoi) {
    ++state_.eoi_count;
    state_.isr &= static_cast<std::uint8_t>(~Bit(value & 0x07));
  } else {
    return;  // rotation commands are not modelled
  }
  DeliverPending();
}

}  // namespace orvex::pc
