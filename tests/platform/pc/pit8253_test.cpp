/*
 * Drives channel 0 of the timer through its I/O ports, as a DOS program would, and compares
 * counts, reloads and interrupts with values worked out from the 1193182 Hz input. A control word
 * stops the channel, the reload bytes start it, and a latch command freezes a count for reading.
 * The machine runs on virtual time, which advances by Spend, by idling and by the cost of each
 * port access, so expected counts must include those accesses.
 */
#include "platform/pc/pit8253.h"

#include <gtest/gtest.h>

#include "platform/pc/machine.h"

namespace orvex::pc {
namespace {

constexpr Port kChannel0 = 0x40;
constexpr Port kControl = 0x43;

// Control word 0x00 latches channel 0; its two bytes then come low first. The reads themselves
// take machine time, but the value stays that of the latch.
std::uint16_t LatchAndRead(Machine& m) {
  m.Out8(kControl, 0x00);
  const std::uint8_t low = m.In8(kChannel0);
  const std::uint8_t high = m.In8(kChannel0);
  return static_cast<std::uint16_t>(low | (high << 8));
}

// Ticks of the 1193182 Hz input in `ns` of machine time.
std::int64_t Ticks(MachineTime ns) {
  return Pit8253::TicksBetween(0, ns);
}

// 0x34 selects channel 0, low byte then high byte, mode 2. Counting starts only with the second
// byte.
void ProgramRateGenerator(Machine& m, std::uint8_t low, std::uint8_t high) {
  m.Out8(kControl, 0x34);
  m.Out8(kChannel0, low);
  m.Out8(kChannel0, high);
}

TEST(Pit8253, TickArithmeticFollowsTheInputClock) {
  EXPECT_EQ(Ticks(kNanosPerSecond), 1193182);
  EXPECT_EQ(Ticks(1000), 1);  // 1.19 ticks in a microsecond
  EXPECT_EQ(Pit8253::TicksBetween(0, 24LL * 3600 * kNanosPerSecond), 1193182LL * 86400);
  // TimeOfTick must return the first nanosecond at which k ticks are complete: one nanosecond
  // earlier there are only k - 1.
  for (std::int64_t k : {1LL, 1193181LL, 1193182LL, 123456789LL}) {
    const MachineTime t = Pit8253::TimeOfTick(0, k);
    EXPECT_EQ(Pit8253::TicksBetween(0, t), k);
    EXPECT_EQ(Pit8253::TicksBetween(0, t - 1), k - 1);
  }
}

TEST(Pit8253, RateGeneratorCountsDownFromTheReloadAtMachineTime) {
  Machine m(TimeBase::kVirtual);
  ProgramRateGenerator(m, 0xFF, 0xFF);
  const MachineTime start = m.Now();
  EXPECT_EQ(m.pit().channel0().mode, PitMode::kRateGenerator);
  m.Spend(10 * kNanosPerMilli);
  // The latch command is the second-last access before the reads.
  const std::uint16_t count = LatchAndRead(m);
  // The latch's own port access counts too: 10.001 ms is 11933 ticks, so the count is 65535 -
  // 11933 = 53602.
  const MachineTime latched_at = start + 10 * kNanosPerMilli + Machine::kPortAccessCost;
  EXPECT_EQ(count, 65535 - Ticks(latched_at - start) % 65535);
}

// The count is the same function of time however the reads are spread:
// close together, whole periods apart, or back in time (a second machine
// reading an edge it noticed late), and after a new reload.
TEST(Pit8253, CountAtAnyTimeInAnyOrder) {
  Machine m(TimeBase::kVirtual);
  for (const std::uint16_t reload : {std::uint16_t{65535}, std::uint16_t{1000}}) {
    SCOPED_TRACE(reload);
    ProgramRateGenerator(m, static_cast<std::uint8_t>(reload & 0xFF),
                         static_cast<std::uint8_t>(reload >> 8));
    // The control word has stopped the old count, so the second reload starts a new period at
    // once. At start + 500'000 ns, 596 ticks have passed: 64939 is left of 65535, or 404 of 1000.
    const MachineTime start = m.pit().channel0().period_start;
    const MachineTime times[] = {
        start + 500'000,          start + 500'900,    start + 56'000'000, start + 3'000,
        start + 901'000'000,      start + 54'900'000, start + 54'925'000, start,
        start + 3'600'000'000'000};
    for (const MachineTime t : times) {
      const std::int64_t ticks = Pit8253::TicksBetween(start, t);
      EXPECT_EQ(m.pit().CountAt(t), static_cast<std::uint16_t>(reload - ticks % reload)) << t;
    }
    m.Spend(kNanosPerMilli);
  }
}

TEST(Pit8253, LatchHoldsTheCountUntilBothBytesAreRead) {
  Machine m(TimeBase::kVirtual);
  ProgramRateGenerator(m, 0xFF, 0xFF);
  m.Out8(kControl, 0x00);
  const std::uint16_t latched = m.pit().channel0().latch;
  m.Spend(5 * kNanosPerMilli);
  const std::uint8_t low = m.In8(kChannel0);
  // Time passes between the two reads, so a high byte taken from the running count would not match
  // the latch.
  m.Spend(5 * kNanosPerMilli);
  const std::uint8_t high = m.In8(kChannel0);
  EXPECT_EQ(static_cast<std::uint16_t>(low | (high << 8)), latched);
  EXPECT_FALSE(m.pit().channel0().latched);
  // Unlatched reads follow the running count.
  EXPECT_NE(LatchAndRead(m), latched);
}

TEST(Pit8253, PeriodOfAnEdgeIsTheDifferenceOfTwoLatchedCounts) {
  Machine m(TimeBase::kVirtual);
  ProgramRateGenerator(m, 0xFF, 0xFF);
  const std::uint16_t first = LatchAndRead(m);
  m.Spend(500 * kNanosPerMicro);
  const std::uint16_t second = LatchAndRead(m);
  // The counter runs down, so the elapsed ticks are the earlier count minus the later one.
  const auto period = static_cast<std::uint16_t>(first - second);
  // 503 us between the two latches: 600 ticks, give or take one.
  EXPECT_NEAR(period, 600, 1);
}

TEST(Pit8253, SquareWaveCountsByTwoAndZeroMeans65536) {
  Machine m(TimeBase::kVirtual);
  // 0x36 selects mode 3, low byte then high byte.
  m.Out8(kControl, 0x36);
  m.Out8(kChannel0, 0x00);
  m.Out8(kChannel0, 0x00);
  EXPECT_EQ(m.pit().channel0().reload, 65536u);
  const MachineTime start = m.Now();
  m.Spend(3 * kNanosPerMilli);
  const std::uint16_t count = LatchAndRead(m);
  // Counting by two uses up 65536 in 32768 ticks, hence the modulus below. Here 3.001 ms is 3580
  // ticks, giving 65536 - 7160 = 58376.
  const std::int64_t ticks = Ticks(start + 3 * kNanosPerMilli + Machine::kPortAccessCost - start);
  EXPECT_EQ(count, static_cast<std::uint16_t>(65536 - 2 * (ticks % 32768)));
  EXPECT_EQ(count % 2, 0);
}

TEST(Pit8253, SingleByteAccessModes) {
  Machine m(TimeBase::kVirtual);
  m.Out8(kControl, 0x14);  // low byte only, mode 2
  m.Out8(kChannel0, 200);
  EXPECT_EQ(m.pit().channel0().reload, 200u);
  m.Out8(kControl, 0x00);
  EXPECT_LE(m.In8(kChannel0), 200);
  m.Out8(kControl, 0x24);  // high byte only
  // The single byte lands in the upper half and the lower half is zero.
  m.Out8(kChannel0, 0x12);
  EXPECT_EQ(m.pit().channel0().reload, 0x1200u);
}

TEST(Pit8253, RaisesIrq0OncePerPeriod) {
  Machine m(TimeBase::kVirtual);
  int timer_interrupts = 0;
  // Vector 8 serves IRQ 0. The handler ends with an end-of-interrupt to port 0x20, without which
  // the interrupt controller would hold back the next timer interrupt.
  m.SetVector(8, {[](void* c) {
                    ++*static_cast<int*>(c);
                    ActiveMachine().Out8(0x20, 0x20);
                  },
                  &timer_interrupts});
  // The handler reaches the machine through ActiveMachine(), so this must come before any
  // interrupt can run.
  SetActiveMachine(&m);
  ProgramRateGenerator(m, 0x9C, 0x2E);  // 11932 ticks: 100 Hz
  m.IdleUntil(m.Now() + kNanosPerSecond);
  EXPECT_NEAR(timer_interrupts, 100, 1);
}

TEST(Pit8253, NewCountOnARunningChannelTakesEffectAtTheNextPeriod) {
  Machine m(TimeBase::kVirtual);
  ProgramRateGenerator(m, 0xFF, 0xFF);
  // With no control word first, the new value waits in pending_reload while the old period runs
  // on.
  m.Out8(kChannel0, 0x10);
  m.Out8(kChannel0, 0x00);
  EXPECT_EQ(m.pit().channel0().reload, 65535u);
  EXPECT_EQ(m.pit().channel0().pending_reload, 16u);
  // A period of 65535 ticks lasts about 54.9 ms, so 60 ms is sure to cross its end.
  m.IdleUntil(m.Now() + 60 * kNanosPerMilli);
  EXPECT_EQ(m.pit().channel0().reload, 16u);
}

TEST(Pit8253, ControlWordStopsTheCountUntilTheReloadIsWritten) {
  Machine m(TimeBase::kVirtual);
  m.Out8(kControl, 0x34);
  EXPECT_FALSE(m.pit().channel0().counting);
  // A stopped channel has no next event, so it cannot raise a timer interrupt between the control
  // word and the full reload.
  EXPECT_EQ(m.pit().NextEventTime(), kNever);
  m.Out8(kChannel0, 0xFF);
  EXPECT_FALSE(m.pit().channel0().counting);
  m.Out8(kChannel0, 0xFF);
  EXPECT_TRUE(m.pit().channel0().counting);
}

}  // namespace
}  // namespace orvex::pc
