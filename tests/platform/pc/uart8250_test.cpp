/*
 * Moves the DSR line of the serial ports and checks the modem status register, the register file
 * and the path of the interrupt to the CPU. A change sets a delta bit. If the enable register,
 * OUT2 and the controller mask allow it, the handler runs within the same call, reads the status
 * and so clears the delta. The fixture hooks only the vector of IRQ 4, so interrupts are counted
 * for the first port alone.
 */
#include "platform/pc/uart8250.h"

#include <gtest/gtest.h>

#include "platform/pc/machine.h"

namespace orvex::pc {
namespace {

constexpr Port kCom1 = 0x3F8;
constexpr Port kCom2 = 0x2F8;

struct Counter {
  Machine* machine = nullptr;
  int interrupts = 0;
  std::uint8_t last_status = 0;
  Port base = kCom1;
};

// A serial handler as a program writes it: read the modem status, end the
// interrupt.
void SerialHandler(void* context) {
  auto* c = static_cast<Counter*>(context);
  ++c->interrupts;
  // Register 6 is the modem status. Reading it clears the delta bits, and the write below then
  // frees IRQ 4 for the next change.
  c->last_status = c->machine->In8(static_cast<Port>(c->base + 6));
  c->machine->Out8(0x20, 0x20);
}

class UartTest : public ::testing::Test {
 protected:
  UartTest() {
    counter.machine = &machine;
    machine.SetVector(0x0C, {&SerialHandler, &counter});
  }
  void Toggle(int com = 1) {
    // The line starts low, so the first call raises it and later calls alternate. The level is
    // shared by both ports: a test that toggles both would not start the second one from low.
    high = !high;
    machine.SerialDsrLine(com).SetDsr(high, machine.Now());
  }
  Machine machine{TimeBase::kVirtual};
  Counter counter;
  bool high = false;
};

TEST_F(UartTest, ModemStatusDeltaBitsClearOnRead) {
  Toggle();
  EXPECT_EQ(machine.In8(kCom1 + 6), 0x22);  // delta DSR and DSR
  EXPECT_EQ(machine.In8(kCom1 + 6), 0x20);  // the level stays, the delta is gone
  Toggle();
  // The line fell: the level bit 0x20 is gone, but the delta bit 0x02 marks a change in either
  // direction.
  EXPECT_EQ(machine.In8(kCom1 + 6), 0x02);
  EXPECT_EQ(machine.In8(kCom1 + 6), 0x00);
}

TEST_F(UartTest, SameLevelTwiceIsNoChange) {
  // The line is low from the start, so setting it low again leaves both the delta bit and the
  // change counter alone.
  machine.SerialDsrLine(1).SetDsr(false, machine.Now());
  EXPECT_EQ(machine.In8(kCom1 + 6), 0x00);
  EXPECT_EQ(machine.serial_port(1).state().dsr_changes, 0u);
}

TEST_F(UartTest, PortsAreSeparate) {
  Toggle(2);
  EXPECT_EQ(machine.In8(kCom1 + 6), 0x00);
  EXPECT_EQ(machine.In8(kCom2 + 6), 0x22);
  EXPECT_EQ(machine.serial_port(2).base(), kCom2);
  EXPECT_EQ(machine.serial_port(2).irq(), 3);
}

TEST_F(UartTest, RegistersReadBack) {
  machine.Out8(kCom1 + 4, 0x0E);
  machine.Out8(kCom1 + 3, 0x03);
  machine.Out8(kCom1 + 1, 0x08);
  machine.Out8(kCom1 + 7, 0x5A);
  EXPECT_EQ(machine.In8(kCom1 + 4), 0x0E);
  EXPECT_EQ(machine.In8(kCom1 + 3), 0x03);
  EXPECT_EQ(machine.In8(kCom1 + 1), 0x08);
  EXPECT_EQ(machine.In8(kCom1 + 7), 0x5A);
  EXPECT_EQ(machine.In8(kCom1 + 5) & 0x60, 0x60);  // transmitter empty
  EXPECT_EQ(machine.In8(kCom1 + 2), 0x01);         // nothing pending
  // The identification register reports the change because 0x08 was written to the enable register
  // above.
  Toggle();
  EXPECT_EQ(machine.In8(kCom1 + 2), 0x00);  // modem status pending
}

TEST_F(UartTest, DivisorLatchSharesTheFirstTwoRegisters) {
  // Bit 7 of the line control register maps offsets 0 and 1 to the divisor, here 12 as 0x0C and
  // 0x00. Writing 0x03 clears that bit, so the next write to offset 1 reaches the interrupt enable
  // register instead.
  machine.Out8(kCom1 + 3, 0x80);
  machine.Out8(kCom1 + 0, 0x0C);
  machine.Out8(kCom1 + 1, 0x00);
  machine.Out8(kCom1 + 3, 0x03);
  machine.Out8(kCom1 + 1, 0x08);
  EXPECT_EQ(machine.serial_port(1).state().divisor, 12);
  EXPECT_EQ(machine.In8(kCom1 + 1), 0x08);
}

// The interrupt reaches the CPU only when all three gates are open: the
// modem-status interrupt enabled in the IER, OUT2 set in the MCR, IRQ 4
// unmasked at the controller.
struct Gates {
  std::uint8_t ier;
  std::uint8_t mcr;
  std::uint8_t mask;
  // The expected number of handler runs after one change of the line.
  int interrupts;
};

class UartGateTest : public UartTest, public ::testing::WithParamInterface<Gates> {};

TEST_P(UartGateTest, InterruptNeedsIerOut2AndUnmaskedIrq) {
  const Gates g = GetParam();
  machine.Out8(kCom1 + 1, g.ier);
  machine.Out8(kCom1 + 4, g.mcr);
  machine.Out8(0x21, g.mask);
  // The gates are set before the line moves, so the result depends on their settings and not on
  // the order of opening.
  Toggle();
  EXPECT_EQ(counter.interrupts, g.interrupts);
  if (g.interrupts) {
    EXPECT_EQ(counter.last_status, 0x22);
  }
}

// In the mask, 0xED leaves IRQ 1 and 4 open and 0xFD only IRQ 1. In the MCR, 0x0E has OUT2 (0x08)
// set and 0x06 has not.
INSTANTIATE_TEST_SUITE_P(Gates, UartGateTest,
                         ::testing::Values(Gates{0x08, 0x0E, 0xED, 1},    // all open
                                           Gates{0x00, 0x0E, 0xED, 0},    // IER closed
                                           Gates{0x01, 0x0E, 0xED, 0},    // other source only
                                           Gates{0x08, 0x06, 0xED, 0},    // OUT2 off
                                           Gates{0x08, 0x0E, 0xFD, 0},    // IRQ 4 masked
                                           Gates{0x08, 0x0E, 0xFF, 0}));  // all masked

TEST_F(UartTest, InterruptPerChangeWhileTheHandlerReadsTheStatus) {
  machine.Out8(kCom1 + 1, 0x08);
  machine.Out8(kCom1 + 4, 0x0E);
  machine.Out8(0x21, 0xED);
  // The handler finishes inside Toggle and clears the delta, so the next change finds nothing
  // pending and counts separately.
  for (int i = 0; i < 10; ++i)
    Toggle();
  EXPECT_EQ(counter.interrupts, 10);
}

TEST_F(UartTest, ChangesWhileInterruptsAreDisabledMergeIntoOneInterrupt) {
  machine.Out8(kCom1 + 1, 0x08);
  machine.Out8(kCom1 + 4, 0x0E);
  machine.Out8(0x21, 0xED);
  machine.DisableInterrupts();
  Toggle();
  Toggle();
  Toggle();
  EXPECT_EQ(counter.interrupts, 0);
  machine.EnableInterrupts();
  EXPECT_EQ(counter.interrupts, 1);
  // Three toggles from low end high, so the one read shows the level together with a single delta
  // bit, whatever the number of changes.
  EXPECT_EQ(counter.last_status, 0x22);
}

TEST_F(UartTest, PendingDeltaInterruptsWhenOut2IsTurnedOn) {
  machine.Out8(kCom1 + 1, 0x08);
  machine.Out8(0x21, 0xED);
  Toggle();
  EXPECT_EQ(counter.interrupts, 0);
  // The delta from the earlier change is still unread, so opening the last gate is enough and the
  // line need not move again.
  machine.Out8(kCom1 + 4, 0x0E);
  EXPECT_EQ(counter.interrupts, 1);
}

}  // namespace
}  // namespace orvex::pc
