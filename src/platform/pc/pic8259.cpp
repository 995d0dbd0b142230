#include "platform/pc/pic8259.h"

#include "platform/pc/machine.h"

namespace orvex::pc {

namespace {
std::uint8_t Bit(int irq) {
  return static_cast<std::uint8_t>(1u << irq);
}
}  // namespace

Pic8259::Pic8259(Machine& machine) : machine_(machine) {
  machine_.bus().Map(pic::kCommandPort, pic::kDataPort, this);
}

void Pic8259::RaiseIrq(int irq) {
  state_.irr |= Bit(irq);
  DeliverPending();
}

void Pic8259::SetIrqLine(int irq, bool high) {
  const std::uint8_t bit = Bit(irq);
  if (high) {
    if (state_.lines & bit) return;  // no new edge
    state_.lines |= bit;
    RaiseIrq(irq);
  } else {
    state_.lines &= static_cast<std::uint8_t>(~bit);
    state_.irr &= static_cast<std::uint8_t>(~bit);
  }
}

// Fully nested: a request is served only when nothing of its own or a higher
// priority is in service.
int Pic8259::NextDeliverable() const {
  for (int irq = 0; irq < pic::kIrqCount; ++irq) {
    const std::uint8_t bit = Bit(irq);
    if (state_.isr & bit) return -1;
    if ((state_.irr & bit) && !(state_.imr & bit)) return irq;
  }
  return -1;
}

void Pic8259::DeliverPending() {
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
    for (int irq = 0; irq < pic::kIrqCount; ++irq) {
      if (state_.isr & Bit(irq)) {
        state_.isr &= static_cast<std::uint8_t>(~Bit(irq));
        break;
      }
    }
  } else if (command == pic::kSpecificEoi) {
    ++state_.eoi_count;
    state_.isr &= static_cast<std::uint8_t>(~Bit(value & 0x07));
  } else {
    return;  // rotation commands are not modelled
  }
  DeliverPending();
}

}  // namespace orvex::pc
