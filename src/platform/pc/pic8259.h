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
  void RaiseIrq(int irq);
  // A level request line: a rising level latches a request, a falling one
  // withdraws a request that is still waiting.
  void SetIrqLine(int irq, bool high);
  // Delivers what may be delivered now; the machine calls it when the CPU's
  // interrupt flag is set again.
  void DeliverPending();

  const PicState& state() const { return state_; }

  std::uint8_t ReadPort(Port port) override;
  void WritePort(Port port, std::uint8_t value) override;

 private:
  int NextDeliverable() const;
  void WriteCommand(std::uint8_t value);

  Machine& machine_;
  PicState state_;
};

}  // namespace orvex::pc
