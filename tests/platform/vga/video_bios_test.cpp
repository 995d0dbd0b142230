/*
 * Drives the emulated video BIOS through interrupt 10h and checks its answers against the state of
 * the card behind it. Each BIOS test builds the machine before the card, so the card is destroyed
 * first, while the machine it is mapped into still exists. Call carries AX and BX in and hands the
 * registers back; where no service answers, AX comes back as it went in, and several tests rely on
 * that.
 */
#include <gtest/gtest.h>

#include "card_fixture.h"

namespace orvex::vga {
namespace {

pc::CpuRegisters Call(pc::Machine& machine, std::uint16_t ax, std::uint16_t bx = 0) {
  pc::CpuRegisters regs;
  regs.ax = ax;
  regs.bx = bx;
  machine.CallBios(0x10, regs);
  return regs;
}

TEST(VideoBiosTest, SetsAndReportsTheModeAndClearsDisplayMemory) {
  pc::Machine machine(pc::TimeBase::kVirtual);
  VgaCard card(machine, CardKind::kVga);
  EXPECT_EQ(Call(machine, 0x0F00).ax & 0xFF, kModeText80x25);
  Call(machine, 0x0012);
  EXPECT_EQ(Call(machine, 0x0F00).ax, 0x5012);  // 80 columns, mode 12h
  EXPECT_EQ(machine.ReadMemory(kBiosVideoModeAddress), 0x12);
  EXPECT_TRUE(card.graphics().graphics());
  card.memory().SetPlaneByte(1, 500, 0xAA);
  // Bit 7 of AL asks for the memory to be kept and is not part of the mode, so 0x90 reads back as
  // 0x10.
  Call(machine, 0x0090);  // 10h, keeping memory
  EXPECT_EQ(card.video_mode(), 0x10);
  EXPECT_EQ(card.memory().PlaneByte(1, 500), 0xAA);
  Call(machine, 0x0012);
  EXPECT_EQ(card.memory().PlaneByte(1, 500), 0x00);
}

TEST(VideoBiosTest, The16ColourModesLoadTheEgaColoursIntoTheDac) {
  pc::Machine machine(pc::TimeBase::kVirtual);
  VgaCard card(machine, CardKind::kVga);
  Call(machine, 0x0012);
  // Entry 0x14 is binary 010100: the strong red bit gives 42 and the weak green bit 21, out of 63.
  // Attribute register 6 is what leads colour 6 to this entry.
  EXPECT_EQ(card.dac().Entry(0x14), (DacEntry{42, 21, 0}));  // brown, colour 6
  EXPECT_EQ(card.dac().Entry(0x3F), (DacEntry{63, 63, 63}));
  EXPECT_EQ(card.attribute().Register(6), 0x14);
}

TEST(VideoBiosTest, AnEgaHasNo480LineModeAndNoDisplayCombinationService) {
  pc::Machine machine(pc::TimeBase::kVirtual);
  VgaCard card(machine, CardKind::kEga);
  // The EGA refuses mode 12h, so the text mode from before stays in force.
  Call(machine, 0x0012);
  EXPECT_EQ(card.video_mode(), kModeText80x25);
  EXPECT_EQ(Call(machine, 0x1A00).ax, 0x1A00);
  Call(machine, 0x0010);
  EXPECT_EQ(card.video_mode(), kModeEga640x350);
}

TEST(VideoBiosTest, DisplayCombinationReportsAVgaWithColourMonitor) {
  pc::Machine machine(pc::TimeBase::kVirtual);
  VgaCard card(machine, CardKind::kVga);
  const pc::CpuRegisters regs = Call(machine, 0x1A00);
  EXPECT_EQ(regs.ax & 0xFF, 0x1A);
  EXPECT_EQ(regs.bx & 0xFF, 0x08);
}

struct MemoryCase {
  CardKind kind;
  unsigned memory_kb;
  std::uint8_t code;
};

class EgaInformationTest : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(EgaInformationTest, ReportsTheInstalledMemory) {
  pc::Machine machine(pc::TimeBase::kVirtual);
  VgaCard card(machine, GetParam().kind, GetParam().memory_kb);
  // BL = 10h selects the inquiry and is also what remains in BL when nothing answers, hence the
  // 0x10 expected without a card.
  const pc::CpuRegisters regs = Call(machine, 0x1200, 0x0010);
  EXPECT_EQ(regs.bx & 0xFF, GetParam().code);
  EXPECT_EQ(regs.bx >> 8, 0);  // colour
}

// The code is the memory in 64 KB steps less one: 192 / 64 - 1 = 2.
INSTANTIATE_TEST_SUITE_P(Cards, EgaInformationTest,
                         ::testing::Values(MemoryCase{CardKind::kEga, 64, 0},
                                           MemoryCase{CardKind::kEga, 128, 1},
                                           MemoryCase{CardKind::kEga, 192, 2},
                                           MemoryCase{CardKind::kEga, 256, 3},
                                           MemoryCase{CardKind::kEga, 100, 0},  // rounded down
                                           MemoryCase{CardKind::kVga, 64, 3},   // always 256 KB
                                           MemoryCase{CardKind::kNone, 256, 0x10}));  // unanswered

TEST(VideoBiosTest, NoCardMapsNothing) {
  pc::Machine machine(pc::TimeBase::kVirtual);
  VgaCard card(machine, CardKind::kNone);
  EXPECT_EQ(machine.In8(kCrtcData), 0xFF);
  machine.WriteMemory(kDisplayMemoryFirst, 0x12);
  EXPECT_EQ(machine.ReadMemory(kDisplayMemoryFirst), 0xFF);
  EXPECT_EQ(Call(machine, 0x0F00).ax, 0x0F00);
}

TEST(VideoBiosTest, ACardUnmapsItselfWhenDestroyed) {
  pc::Machine machine(pc::TimeBase::kVirtual);
  {
    VgaCard card(machine, CardKind::kVga);
    Call(machine, 0x0012);
    // The mode set has just cleared the memory, so a mapped read gives 0 and the 0xFF after the
    // block comes from the unmapping.
    EXPECT_NE(machine.ReadMemory(kDisplayMemoryFirst), 0xFF);
  }
  EXPECT_EQ(machine.ReadMemory(kDisplayMemoryFirst), 0xFF);
  EXPECT_EQ(machine.In8(kInputStatus1), 0xFF);
  EXPECT_EQ(Call(machine, 0x1A00).ax, 0x1A00);
}

TEST(CardKindTest, ParsesTheWiringNames) {
  CardKind kind = CardKind::kVga;
  EXPECT_TRUE(ParseCardKind("ega", kind));
  EXPECT_EQ(kind, CardKind::kEga);
  EXPECT_TRUE(ParseCardKind("none", kind));
  EXPECT_EQ(kind, CardKind::kNone);
  // An unknown name leaves the caller's value as it was.
  EXPECT_FALSE(ParseCardKind("cga", kind));
  EXPECT_EQ(kind, CardKind::kNone);
  EXPECT_STREQ(CardKindName(CardKind::kVga), "vga");
}

}  // namespace
}  // namespace orvex::vga
