// The 8259A programmable interrupt controller, master only, as the BIOS
// leaves it: vector base 8 (IRQ n on vector 8 + n), edge triggered, fully
// nested priority (IRQ 0 highest), non-specific and specific end of
// interrupt, the mask register at 0x21 and the IRR/ISR reads of OCW3.
//
// Modelled: a request is latched in the IRR and delivered at once when it is
// unmasked, no request of equal or higher priority is in service and the
// CPU's interrupt flag is set; otherwise it waits and is delivered as soon as
// an EOI, an unmask or EnableInterrupts allows. A level request (the UART's
// OUT2-gated line, the keyboard's output-buffer-full line) that is withdrawn
// before it is served is dropped.
// Not modelled: the initialisation words (ICW1..ICW4, a write to 0x20 with
// bit 4 set is ignored), the slave on IRQ 2, rotation, special mask and poll
// modes, level-triggered mode, and the spurious IRQ 7 of a withdrawn request.
#pragma once

#include <bit>
#include <cstdint>

#include "platform/pc/io_bus.h"

namespace orvex::pc {

class Machine;

namespace pic {
inline constexpr Port kCommandPort = 0x20;
inline constexpr Port kDataPort = 0x21;  // the interrupt mask register
inline constexpr std::uint8_t kVectorBase = 8;
inline constexpr int kIrqCount = 8;
// Command words written to 0x20.
inline constexpr std::uint8_t kNonSpecificEoi = 0x20;
inline constexpr std::uint8_t kSpecificEoi = 0x60;  // | IRQ number
inline constexpr std::uint8_t kEoiMask = 0xE0;
inline constexpr std::uint8_t kOcw3ReadIrr = 0x0A;
inline constexpr std::uint8_t kOcw3ReadIsr = 0x0B;
inline constexpr std::uint8_t kIcw1Bit = 0x10;
inline constexpr std::uint8_t kOcw3Bit = 0x08;
// The mask an AT BIOS leaves: timer, keyboard, cascade and floppy enabled.
inline constexpr std::uint8_t kBiosMask = 0xB8;
}  // namespace pic

struct PicState {
  std::uint8_t imr = pic::kBiosMask;  // 1 = masked
  std::uint8_t irr = 0;               // requests waiting
  std::uint8_t isr = 0;               // requests in service
  std::uint8_t lines = 0;             // levels of the level-type request lines
  bool read_isr = false;              // OCW3: what a read of 0x20 returns
  std::uint32_t eoi_count = 0;        // end-of-interrupt commands seen
};

class Pic8259 : public IoDevice {
 public:
  explicit Pic8259(Machine& machine);

  // An edge on request line `irq` (the timer's output): the request is
  // latched until it is served.
  void RaiseIrq(int irq) {
    state_.irr |= Bit(irq);
    DeliverPending();
  }
  // A level request line: a rising level latches a request, a falling one
  // withdraws a request that is still waiting.
  void SetIrqLine(int irq, bool high) {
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
  // Delivers what may be delivered now; the machine calls it when the CPU's
  // interrupt flag is set again. (Inline up to the question whether there
  // is anything: a signal edge asks it several times.)
  void DeliverPending() {
    if (NextDeliverable() >= 0) Deliver();
  }

  const PicState& state() const { return state_; }

  std::uint8_t ReadPort(Port port) override;
  void WritePort(Port port, std::uint8_t value) override;
  // The command port's write (EOI, OCW3), as WritePort does it.
  void WriteCommand(std::uint8_t value);

 private:
  static std::uint8_t Bit(int irq) { return static_cast<std::uint8_t>(1u << irq); }
  // Fully nested: a request is served only when nothing of its own or a
  // higher priority is in service. -1 for none.
  int NextDeliverable() const {
    const unsigned requests = state_.irr & static_cast<std::uint8_t>(~state_.imr);
    if (requests == 0) return -1;
    const int irq = std::countr_zero(requests);
    const unsigned this_or_higher = (2u << irq) - 1;
    return (state_.isr & this_or_higher) ? -1 : irq;
  }
  void Deliver();

  Machine& machine_;
  PicState state_;
};

}  // namespace orvex::pc
