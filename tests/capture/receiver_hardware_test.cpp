/*
 * Checks that a reception borrows the machine's timer, interrupt mask and serial vector and hands
 * them back unchanged. Most tests take a snapshot, run StartReceiver and StopReceiver on a machine
 * with virtual time, and compare. While a reception runs the BIOS clock stands still, so
 * StopReceiver moves it on by the time that SamplesRead stands for; tests set that counter
 * directly instead of receiving for minutes. The rest cover CheckInterface, which listens briefly
 * for signal changes, and unusual orders of calls: two starts in a row, a repeated stop, and a
 * machine destroyed during a reception.
 */
#include <gtest/gtest.h>

#include "capture/fake_edge_source.h"
#include "capture/receiver_hardware.h"
#include "capture/receiver_state.h"
#include "capture/sample_stream.h"
#include "platform/dos/dos_clock.h"
#include "platform/pc/bios_data_area.h"
#include "platform/pc/machine.h"
#include "platform/pc/pit8253.h"

namespace orvex {
namespace {

// Rows count from 0, so this is the last of 480.
constexpr std::uint16_t kVgaVisibleBottom = 479;

// What a reception takes over, as the machine shows it.
struct TakenOver {
  pc::InterruptHandler timer_vector;
  pc::InterruptHandler com1_vector;
  pc::InterruptHandler com2_vector;
  // A set bit blocks that interrupt line.
  std::uint8_t mask;
  pc::PitMode timer_mode;
  std::uint32_t timer_reload;
  // Lets a whole snapshot be compared at once, so a field added here is checked by every such
  // comparison.
  bool operator==(const TakenOver&) const = default;
};

TakenOver Snapshot(pc::Machine& m) {
  return {m.GetVector(8),      m.GetVector(0x0C),       m.GetVector(0x0B),
          m.pic().state().imr, m.pit().channel0().mode, m.pit().channel0().reload};
}

class ReceiverHardwareTest : public ::testing::Test {
 protected:
  // A limit of ten virtual minutes, so that a wait that never finishes can't idle on without end.
  ReceiverHardwareTest() { machine.SetVirtualTimeLimit(600 * pc::kNanosPerSecond); }
  void Start(double lpm, std::uint8_t port = 1) {
    StartReceiver(1193180, lpm, false, 0, port, PixelsPerLine - 1, kVgaVisibleBottom);
  }
  pc::Machine machine{pc::TimeBase::kVirtual};
};

struct PortCase {
  std::uint8_t port_number;
  pc::Port base;
  std::uint8_t vector;
  // The clear bits are the lines left open: 0xED opens 1 (keyboard) and 4 (COM1), 0xF5 opens 1 and
  // 3 (COM2).
  std::uint8_t mask;
};

class TakeOverTest : public ReceiverHardwareTest, public ::testing::WithParamInterface<PortCase> {};

TEST_P(TakeOverTest, StartTakesTheHardwareAndStopGivesItBack) {
  const PortCase c = GetParam();
  const TakenOver before = Snapshot(machine);
  Start(120, c.port_number);

  EXPECT_EQ(machine.GetVector(c.vector), (pc::InterruptHandler{&EdgeInterrupt, nullptr}));
  EXPECT_EQ(machine.GetVector(8), before.timer_vector);  // saved, not changed
  EXPECT_EQ(machine.pic().state().imr, c.mask);
  EXPECT_EQ(machine.pit().channel0().mode, pc::PitMode::kRateGenerator);
  EXPECT_EQ(machine.pit().channel0().reload, 65535u);
  // A reference to the live registers, so the checks after StopReceiver see the new values.
  const pc::UartState& uart = machine.serial_port(c.port_number).state();
  // RTS, OUT1 and OUT2 are on and DTR is off. On a PC, OUT2 lets the UART's interrupt through to
  // the interrupt controller.
  EXPECT_EQ(uart.mcr, 0x0E);
  EXPECT_EQ(uart.lcr, 0x00);
  // Only modem status changes interrupt; received data doesn't.
  EXPECT_EQ(uart.ier, 0x08);
  EXPECT_EQ(TheReceiverConfig.uart_base, c.base);

  StopReceiver();
  EXPECT_EQ(Snapshot(machine), before);
  EXPECT_EQ(uart.ier, 0x00);
  EXPECT_EQ(uart.lcr, 0x00);
  EXPECT_EQ(uart.mcr, 0x0E);  // keeps its value
}

// Port numbers other than 1 and 2, here 0 and 7, are handled as COM1.
INSTANTIATE_TEST_SUITE_P(Ports, TakeOverTest,
                         ::testing::Values(PortCase{1, 0x3F8, 0x0C, 0xED},
                                           PortCase{2, 0x2F8, 0x0B, 0xF5},
                                           PortCase{0, 0x3F8, 0x0C, 0xED},
                                           PortCase{7, 0x3F8, 0x0C, 0xED}));

TEST_F(ReceiverHardwareTest, OnlySerialAndKeyboardInterruptsRunDuringAReception) {
  const std::uint32_t ticks = machine.bios_data().tick_count();
  Start(120);
  machine.IdleUntil(machine.Now() + 10 * pc::kNanosPerSecond);
  EXPECT_EQ(machine.bios_data().tick_count(), ticks);  // the BIOS clock stands still
  StopReceiver();
}

TEST_F(ReceiverHardwareTest, CheckInterfaceFalseWithNothingConnected) {
  const TakenOver before = Snapshot(machine);
  EXPECT_FALSE(CheckInterface(1));
  EXPECT_FALSE(CheckInterface(2));
  // CheckInterface cleans up after itself, without a StopReceiver.
  EXPECT_EQ(Snapshot(machine), before);
  EXPECT_EQ(machine.serial_port(1).state().mcr, 0x06);  // stays so
  EXPECT_EQ(machine.serial_port(1).state().ier, 0x00);
}

TEST_F(ReceiverHardwareTest, CheckInterfaceReadsAbout65msOfSignal) {
  const pc::MachineTime start = machine.Now();
  CheckInterface(1);
  // In nanoseconds: the check must last between 65.536 and 65.538 ms.
  EXPECT_NEAR(static_cast<double>(machine.Now() - start), 65536e3 + 1e3, 1e3);
}

TEST_F(ReceiverHardwareTest, CheckInterfaceTrueWithASignalOnItsPort) {
  // 1000 Hz changes level 2000 times a second, about 131 times during the check, well above the
  // limit of 50.
  testing::FakeEdgeSource tone(machine, 1, 1000);
  const TakenOver before = Snapshot(machine);
  EXPECT_TRUE(CheckInterface(1));
  EXPECT_FALSE(CheckInterface(2));  // the other port has nothing
  EXPECT_EQ(Snapshot(machine), before);
}

TEST_F(ReceiverHardwareTest, CheckInterfaceNeedsMoreThan50Changes) {
  // 50 Hz: two changes every 20 ms, about 6 in the 65 ms of the check.
  testing::FakeEdgeSource slow(machine, 1, 50);
  EXPECT_FALSE(CheckInterface(1));
  testing::FakeEdgeSource fast(machine, 2, 500);  // about 65 changes
  EXPECT_TRUE(CheckInterface(2));
}

TEST_F(ReceiverHardwareTest, OneMinuteAt120LpmMovesTheBiosClock1093Ticks) {
  machine.bios_data().set_tick_count(100000);
  Start(120);
  machine.IdleUntil(machine.Now() + 3 * pc::kNanosPerSecond);
  // At 120 lines a minute 1280 samples are taken a second, so 76800 make 60 s, and 60 * 18.2127
  // gives 1093 ticks. Only 3 s of virtual time have passed, which shows that the correction goes
  // by samples.
  SamplesRead = 76800;
  StopReceiver();
  EXPECT_EQ(machine.bios_data().tick_count(), 100000u + 1093u);
  EXPECT_EQ(machine.bios_data().midnight_flag(), 0);
}

TEST_F(ReceiverHardwareTest, AReceptionOverMidnightRaisesTheMidnightFlag) {
  machine.bios_data().set_tick_count(pc::bda::kTicksPerDay - 500);
  Start(120);
  SamplesRead = 76800;
  StopReceiver();
  // 500 of the 1093 ticks reach midnight and the other 593 count from zero.
  EXPECT_EQ(machine.bios_data().tick_count(), 593u);
  EXPECT_EQ(machine.bios_data().midnight_flag(), 1);
}

TEST_F(ReceiverHardwareTest, CorrectionFollowsTheSamplesTakenAtEachLineRate) {
  for (double lpm : {60.0, 120.0, 240.0}) {
    machine.bios_data().set_tick_count(0);
    Start(lpm);
    // The sample count grows with the line rate but stands for the same ten minutes, so the ticks
    // must come out equal.
    SamplesRead = static_cast<std::uint32_t>(PixelsPerLine * lpm * 10);  // ten minutes
    StopReceiver();
    EXPECT_EQ(machine.bios_data().tick_count(), 10928u) << lpm;  // 600 s * 18.2127
  }
}

TEST_F(ReceiverHardwareTest, BiosTimerRunsAgainAfterTheReception) {
  Start(120);
  StopReceiver();
  const std::uint32_t ticks = machine.bios_data().tick_count();
  machine.IdleUntil(machine.Now() + pc::kNanosPerSecond);
  // The timer ticks about 18.2 times a second, so one second may show a tick more or less than 18.
  EXPECT_NEAR(machine.bios_data().tick_count(), ticks + 18, 1);
}

TEST_F(ReceiverHardwareTest, SecondStartGivesTheFirstReceptionBackFirst) {
  const TakenOver before = Snapshot(machine);
  machine.bios_data().set_tick_count(5000);
  Start(120, 1);
  SamplesRead = 76800;
  Start(120, 2);                                               // without a stop in between
  EXPECT_EQ(machine.bios_data().tick_count(), 5000u + 1093u);  // the first one was corrected
  EXPECT_EQ(machine.GetVector(0x0C), before.com1_vector);
  StopReceiver();
  // The snapshot predates both starts, so the second must have saved the original state and not
  // the one left by the first.
  EXPECT_EQ(Snapshot(machine), before);
}

TEST_F(ReceiverHardwareTest, StopWithoutStartChangesNothing) {
  Start(120);
  StopReceiver();
  const TakenOver before = Snapshot(machine);
  machine.bios_data().set_tick_count(777);
  // The reception has already been given back, so this stop must neither restore nor correct the
  // clock a second time.
  StopReceiver();
  EXPECT_EQ(Snapshot(machine), before);
  EXPECT_EQ(machine.bios_data().tick_count(), 777u);
}

TEST_F(ReceiverHardwareTest, StateSavedFromAnotherMachineIsNotWrittenIntoThisOne) {
  {
    pc::Machine other(pc::TimeBase::kVirtual);
    pc::SetActiveMachine(&other);
    Start(120);
  }  // thrown away while receiving
  pc::SetActiveMachine(&machine);
  const TakenOver before = Snapshot(machine);
  // A start first gives back a reception still open. The open one belongs to the destroyed
  // machine, so its vectors and timer state must be dropped, not written here.
  Start(120);
  StopReceiver();
  EXPECT_EQ(Snapshot(machine), before);
}

// A recording replayed on virtual time takes far less than its length; the
// correction moves only the BIOS counter, and the station clock, which
// follows the host's, still shows the true time.
TEST_F(ReceiverHardwareTest, ClockCorrectionLeavesTheDosTimeOfDayToTheHost) {
  constexpr std::int64_t kNoon = (20000LL * 86400 + 12 * 3600) * 1000;
  // The host clock is frozen at noon, so a change in the DOS time could only come from the
  // correction.
  dos::SetHostClock([] { return kNoon; });
  const dos::DosTime before = dos::GetTime();
  Start(120);
  SamplesRead = 10 * 76800;  // ten minutes of samples
  StopReceiver();
  EXPECT_EQ(dos::GetTime(), before);
  // Removes the frozen clock so that it doesn't carry over into later tests.
  dos::SetHostClock({});
}

}  // namespace
}  // namespace orvex
