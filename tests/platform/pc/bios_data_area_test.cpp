/*
 * Checks the BIOS data area as memory that programs peek and poke, as the clock driven by the
 * timer interrupt, and as the keyboard's ring buffer. The tests act on a machine in virtual time,
 * so tick counts follow exactly from the time they let pass. The memory view and the accessors of
 * bios_data() share the same bytes, which lets a test write through one and read through the
 * other.
 */
#include "platform/pc/bios_data_area.h"

#include <gtest/gtest.h>

#include "platform/pc/machine.h"
#include "platform/pc/ports.h"

namespace orvex::pc {
namespace {

TEST(BiosDataArea, ValuesTheStationReads) {
  Machine m(TimeBase::kVirtual);
  // PeekWord and PokeByte take no machine and work on the active one.
  SetActiveMachine(&m);
  EXPECT_EQ(PeekWord(0x40, 0x63), 0x3D4);
  EXPECT_EQ(PeekWord(0x40, 0x00), 0x3F8);
  EXPECT_EQ(PeekWord(0x40, 0x02), 0x2F8);
  EXPECT_EQ(PeekByte(0x40, 0x49), 3);
  EXPECT_EQ(PeekByte(0x40, 0x70), 0);
  EXPECT_LT(m.bios_data().tick_count(), bda::kTicksPerDay);
  PokeByte(0x40, 0x17, 0x20);
  EXPECT_EQ(m.bios_data().keyboard_flags(), 0x20);
}

TEST(BiosDataArea, TicksAtTimeOfDay) {
  EXPECT_EQ(BiosDataArea::TicksAtSecondOfDay(0), 0u);
  EXPECT_EQ(BiosDataArea::TicksAtSecondOfDay(43200), bda::kTicksPerDay / 2);
  // The fraction is dropped, so the last moment of the day stays below kTicksPerDay.
  EXPECT_EQ(BiosDataArea::TicksAtSecondOfDay(86399.999), bda::kTicksPerDay - 1);
  // An hour is 65543.3 timer periods, cut to 65543.
  EXPECT_EQ(BiosDataArea::TicksAtSecondOfDay(3600), 65543u);  // 18.2 a second
}

TEST(BiosDataArea, TimerInterruptCountsTicksOnlyWhileIrq0IsUnmasked) {
  Machine m(TimeBase::kVirtual);
  m.bios_data().set_tick_count(1000);
  // One minute of the BIOS's 65536-tick period: 1092.4 interrupts.
  m.IdleUntil(60 * kNanosPerSecond);
  EXPECT_EQ(m.bios_data().tick_count(), 1000u + 1092u);
  // The value has bit 0 set, which masks IRQ 0 in the interrupt controller.
  m.Out8(0x21, 0xB9);  // timer masked
  m.IdleUntil(120 * kNanosPerSecond);
  EXPECT_EQ(m.bios_data().tick_count(), 1000u + 1092u);
  EXPECT_GT(m.pit().channel0().terminal_counts, 2000u);  // the timer itself ran on
  m.Out8(0x21, 0xB8);                                    // the one request kept waiting is served
  // The controller remembers one pending request per line, so a minute of masked interrupts adds 1
  // tick and not 1092.
  EXPECT_EQ(m.bios_data().tick_count(), 1000u + 1093u);
  EXPECT_EQ(m.pic().state().isr, 0);  // the BIOS handler ended each interrupt
}

TEST(BiosDataArea, TickCountTurnsOverAtMidnight) {
  Machine m(TimeBase::kVirtual);
  // The first interrupt brings the count to kTicksPerDay - 1 and the second turns it to 0 and sets
  // the midnight flag. The third would come at about 165 ms, after the wait ends.
  m.bios_data().set_tick_count(bda::kTicksPerDay - 2);
  m.IdleUntil(120 * kNanosPerMilli);  // two interrupts, 54.9 ms apart
  EXPECT_EQ(m.bios_data().tick_count(), 0u);
  EXPECT_EQ(m.bios_data().midnight_flag(), 1);
}

TEST(BiosDataArea, KeyBufferHoldsFifteenKeysInOrder) {
  Machine m(TimeBase::kVirtual);
  BiosDataArea& d = m.bios_data();
  for (std::uint16_t k = 1; k <= 15; ++k)
    EXPECT_TRUE(d.PushKey(k));
  // The ring keeps one of its 16 slots empty, because equal head and tail pointers already mean an
  // empty buffer.
  EXPECT_FALSE(d.PushKey(16));  // full
  EXPECT_TRUE(d.KeyBufferHolds(15));
  // The refused key left nothing behind.
  EXPECT_FALSE(d.KeyBufferHolds(16));
  for (std::uint16_t k = 1; k <= 15; ++k)
    EXPECT_EQ(d.PopKey(), k);
  EXPECT_TRUE(d.KeyBufferEmpty());
  EXPECT_EQ(d.PopKey(), 0);
  // Round the end of the buffer and back.
  for (std::uint16_t k = 100; k < 120; ++k) {
    EXPECT_TRUE(d.PushKey(k));
    EXPECT_EQ(d.PeekKey(), k);
    EXPECT_EQ(d.PopKey(), k);
  }
}

TEST(BiosDataArea, DamagedBufferPointersGiveAnEmptyBuffer) {
  Machine m(TimeBase::kVirtual);
  BiosDataArea& d = m.bios_data();
  d.SetWord(bda::kKeyboardHead, 0x1F);  // odd: not a slot
  d.SetWord(bda::kKeyboardTail, 0xF0);
  EXPECT_TRUE(d.KeyBufferEmpty());
  EXPECT_FALSE(d.KeyBufferHolds(0));
  // A push onto damaged pointers has to bring them back to usable slots, or the key could not be
  // popped again.
  EXPECT_TRUE(d.PushKey(0x1C0D));
  EXPECT_EQ(d.PopKey(), 0x1C0D);
  // The same holds when the buffer's own limits are damaged.
  d.SetWord(bda::kBufferEndPointer, 0x200);
  EXPECT_TRUE(d.PushKey(0x011B));
  EXPECT_EQ(d.PopKey(), 0x011B);
}

}  // namespace
}  // namespace orvex::pc
