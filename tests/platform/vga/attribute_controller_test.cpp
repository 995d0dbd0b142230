/*
 * Drives the palette and mode registers of the VGA through their ports and checks the card's state
 * behind them. The attribute controller takes index and data through one port, with a flip-flop
 * that says which comes next, so the order of writes decides each result; reading the input status
 * puts it back to the index. Bit 5 of the index (20h) turns the display on and locks the palette.
 * The DAC tests build their own machine and card, since they need no video mode and one of them
 * needs an EGA.
 */
#include <gtest/gtest.h>

#include "card_fixture.h"

namespace orvex::vga {
namespace {

class AttributeControllerTest : public CardTest {
 protected:
  void SetUp() override { SetMode(kModeVga640x480); }
};

TEST_F(AttributeControllerTest, ReadingInputStatusPutsTheFlipFlopAtTheIndex) {
  machine_.Out8(kAttributePort, 0x33);  // an index left hanging: next write is data
  machine_.In8(kInputStatus1);
  // The station's panning write: index 13h with the palette address source,
  // then the value.
  machine_.Out8(kAttributePort, 0x33);
  // The index byte 33h is 20h | 13h, so this value goes to register 13h while the display stays
  // on.
  machine_.Out8(kAttributePort, 0x03);
  EXPECT_EQ(card_.attribute().Register(ac::kHorizontalPanning), 0x03);
  EXPECT_FALSE(card_.attribute().state().data_next);
  EXPECT_TRUE(card_.attribute().display_enabled());
}

TEST_F(AttributeControllerTest, WithoutTheResetAWriteGoesToWhereverTheFlipFlopStands) {
  machine_.Out8(kAttributePort, 0x33);  // index
  machine_.Out8(kAttributePort, 0x33);  // taken as data: panning = 33h
  // Two writes have brought the flip-flop back to the index, so this byte selects a register and
  // changes none.
  machine_.Out8(kAttributePort, 0x05);  // taken as index 05h
  EXPECT_EQ(card_.attribute().Register(ac::kHorizontalPanning), 0x33);
  EXPECT_EQ(card_.attribute().ReadIndex(), 0x05);
}

TEST_F(AttributeControllerTest, PaletteRegistersTakeValuesOnlyWithThePaletteAddressSourceClear) {
  machine_.In8(kInputStatus1);
  machine_.Out8(kAttributePort, 0x20 | 0x06);  // display on: the palette is locked
  machine_.Out8(kAttributePort, 0x3F);
  // Still the value the mode set left in register 6: the 3Fh was dropped, but it did use up the
  // data turn of the flip-flop.
  EXPECT_EQ(card_.attribute().Register(6), 0x14);
  machine_.Out8(kAttributePort, 0x06);  // source clear: the screen blanks
  EXPECT_FALSE(card_.attribute().display_enabled());
  machine_.Out8(kAttributePort, 0x3F);
  // An index write with bit 5 set brings the picture back; no data follows, so the flip-flop is
  // left waiting for data.
  machine_.Out8(kAttributePort, 0x20);
  EXPECT_EQ(card_.attribute().Register(6), 0x3F);
  EXPECT_TRUE(card_.attribute().display_enabled());
}

TEST_F(AttributeControllerTest, DataReadsBackAtTheCurrentIndex) {
  machine_.In8(kInputStatus1);
  machine_.Out8(kAttributePort, 0x20 | ac::kColourPlaneEnable);
  // Reading the data does not move the index or the flip-flop's index byte: the next read still
  // returns the index with its bit 5.
  EXPECT_EQ(machine_.In8(kAttributeReadPort), 0x0F);
  EXPECT_EQ(machine_.In8(kAttributePort), 0x20 | ac::kColourPlaneEnable);
}

TEST_F(AttributeControllerTest, BiosSetsAPaletteRegisterAndLeavesTheDisplayOn) {
  pc::CpuRegisters regs;
  // AH = 10h and AL = 00h select the palette function; BL holds the register and BH its value.
  regs.ax = 0x1000;
  regs.bx = 0x3805;  // register 5 <- 38h
  machine_.CallBios(0x10, regs);
  EXPECT_EQ(card_.attribute().Register(5), 0x38);
  EXPECT_TRUE(card_.attribute().display_enabled());
  EXPECT_FALSE(card_.attribute().state().data_next);
}

TEST(DacTest, WritesAndReadsAutoIncrementOverSixBitComponents) {
  pc::Machine machine(pc::TimeBase::kVirtual);
  VgaCard card(machine, CardKind::kVga);
  machine.Out8(kDacWriteIndex, 14);
  // Six bytes fill two entries, three components each. Only the low six bits count: FFh becomes 63
  // and 40h becomes 0.
  for (std::uint8_t v : {std::uint8_t{1}, std::uint8_t{2}, std::uint8_t{3}, std::uint8_t{0xFF},
                         std::uint8_t{0x40}, std::uint8_t{63}})
    machine.Out8(kDacData, v);
  EXPECT_EQ(card.dac().Entry(14), (DacEntry{1, 2, 3}));
  EXPECT_EQ(card.dac().Entry(15), (DacEntry{63, 0, 63}));
  EXPECT_EQ(machine.In8(kDacWriteIndex), 16);
  machine.Out8(kDacReadIndex, 15);
  // This port takes the read index but answers with the DAC state, so the index itself is checked
  // through state() below.
  EXPECT_EQ(machine.In8(kDacReadIndex), 0x03);  // DAC state: reading
  EXPECT_EQ(machine.In8(kDacData), 63);
  EXPECT_EQ(machine.In8(kDacData), 0);
  EXPECT_EQ(machine.In8(kDacData), 63);
  // The third component read completes entry 15 and moves the index on to 16.
  EXPECT_EQ(card.dac().state().read_index, 16);
}

TEST(DacTest, AnEgaHasNone) {
  pc::Machine machine(pc::TimeBase::kVirtual);
  VgaCard card(machine, CardKind::kEga);
  machine.Out8(kDacWriteIndex, 1);
  machine.Out8(kDacData, 20);
  machine.Out8(kDacData, 20);
  machine.Out8(kDacData, 20);
  // The writes leave the entry at its zero default, and the read finds no device and gives FFh.
  EXPECT_EQ(card.dac().Entry(1), DacEntry{});
  EXPECT_EQ(machine.In8(kDacData), 0xFF);
}

}  // namespace
}  // namespace orvex::vga
