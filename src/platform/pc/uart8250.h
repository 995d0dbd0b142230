// The 8250/16450 UART of a serial port (COM1 at 0x3F8 on IRQ 4, COM2 at
// 0x2F8 on IRQ 3), as the receiver interface uses it: a squarer drives the
// DSR input, and the modem-status interrupt tells the program of each change.
//
// Modelled: the register file (interrupt enable, interrupt identification,
// line control with the divisor latch, modem control, line status, modem
// status, scratch); the modem status with its delta bits, set by a change of
// an input and cleared by reading the register; the interrupt output, raised
// while the modem-status interrupt is enabled in the IER and a delta bit is
// set, and reaching the interrupt controller only while OUT2 is set in the
// MCR (as on the PC's serial cards).
// Not modelled: sending and receiving characters (the transmitter is always
// empty, nothing is ever received), the other interrupt sources, loopback
// mode, and the CTS, RI and DCD inputs (held inactive).
#pragma once

#include <cstdint>

#include "platform/pc/dsr_line.h"
#include "platform/pc/io_bus.h"
#include "platform/pc/pic8259.h"

namespace orvex::pc {

class Machine;

namespace uart {
inline constexpr Port kCom1Base = 0x3F8;
inline constexpr Port kCom2Base = 0x2F8;
inline constexpr int kCom1Irq = 4;
inline constexpr int kCom2Irq = 3;
inline constexpr Port kPortCount = 8;
// Register offsets from the base.
inline constexpr Port kData = 0;             // RBR/THR, divisor low with DLAB
inline constexpr Port kInterruptEnable = 1;  // IER, divisor high with DLAB
inline constexpr Port kInterruptId = 2;      // IIR (read)
inline constexpr Port kLineControl = 3;
inline constexpr Port kModemControl = 4;
inline constexpr Port kLineStatus = 5;
inline constexpr Port kModemStatus = 6;
inline constexpr Port kScratch = 7;
// IER bits.
inline constexpr std::uint8_t kModemStatusInterrupt = 0x08;
// IIR values.
inline constexpr std::uint8_t kNoInterruptPending = 0x01;
inline constexpr std::uint8_t kModemStatusPending = 0x00;
// LCR bits.
inline constexpr std::uint8_t kDivisorLatchAccess = 0x80;
// MCR bits.
inline constexpr std::uint8_t kDtr = 0x01;
inline constexpr std::uint8_t kRts = 0x02;
inline constexpr std::uint8_t kOut1 = 0x04;
inline constexpr std::uint8_t kOut2 = 0x08;
inline constexpr std::uint8_t kLoop = 0x10;
// LSR bits.
inline constexpr std::uint8_t kTransmitHoldingEmpty = 0x20;
inline constexpr std::uint8_t kTransmitterEmpty = 0x40;
// MSR bits.
inline constexpr std::uint8_t kDeltaCts = 0x01;
inline constexpr std::uint8_t kDeltaDsr = 0x02;
inline constexpr std::uint8_t kTrailingEdgeRi = 0x04;
inline constexpr std::uint8_t kDeltaDcd = 0x08;
inline constexpr std::uint8_t kDeltaBits = 0x0F;
inline constexpr std::uint8_t kCts = 0x10;
inline constexpr std::uint8_t kDsr = 0x20;
inline constexpr std::uint8_t kRi = 0x40;
inline constexpr std::uint8_t kDcd = 0x80;
}  // namespace uart

struct UartState {
  std::uint8_t ier = 0;
  std::uint8_t lcr = 0;
  std::uint8_t mcr = 0;
  std::uint8_t msr = 0;  // delta bits and input levels
  std::uint8_t scratch = 0;
  std::uint16_t divisor = 12;   // 9600 baud, never used for timing
  bool interrupt_line = false;  // what the interrupt controller sees
  std::uint32_t dsr_changes = 0;
};

class Uart8250 final : public IoDevice, public DsrLine {
 public:
  // The machine's interrupt controller must be built already.
  Uart8250(Machine& machine, Port base, int irq);

  // The line side: the DSR input changed at machine time `t`.
  void SetDsr(bool high, MachineTime t) override;

  Port base() const { return base_; }
  int irq() const { return irq_; }
  const UartState& state() const { return state_; }

  std::uint8_t ReadPort(Port port) override;
  void WritePort(Port port, std::uint8_t value) override;
  // ReadPort, with the modem status register's read inline.
  std::uint8_t Read(Port port) {
    return port == base_ + uart::kModemStatus ? ReadModemStatus() : Uart8250::ReadPort(port);
  }
  // The modem status register's read, as ReadPort does it: the delta bits
  // clear, and with them the interrupt request.
  std::uint8_t ReadModemStatus() {
    const std::uint8_t status = state_.msr;
    state_.msr &= static_cast<std::uint8_t>(~uart::kDeltaBits);
    UpdateInterruptLine();
    return status;
  }

 private:
  bool InterruptRequested() const {
    return (state_.ier & uart::kModemStatusInterrupt) && (state_.msr & uart::kDeltaBits);
  }
  void UpdateInterruptLine() {
    const bool line = InterruptRequested() && (state_.mcr & uart::kOut2);
    if (line == state_.interrupt_line) return;
    state_.interrupt_line = line;
    pic_.SetIrqLine(irq_, line);
  }

  Pic8259& pic_;
  Port base_;
  int irq_;
  UartState state_;
};

}  // namespace orvex::pc
