// Display memory through the graphics controller, as the station's fast
// pixel code and the kernel use it.
#include <gtest/gtest.h>

#include "card_fixture.h"

namespace orvex::vga {
namespace {

// The mode set in SetUp gives each test the same starting registers, so a test programs only those
// it is about.
class DisplayMemoryTest : public CardTest {
 protected:
  void SetUp() override { SetMode(kModeVga640x480); }
  // Puts the four plane bytes at `offset` directly.
  void Fill(std::uint16_t offset, std::uint32_t cell) {
    // Goes round the graphics controller, so neither its registers nor the latches affect the
    // contents. Plane 0 takes the lowest byte: 44332211h puts 11h in plane 0 and 44h in plane 3.
    for (int p = 0; p < kPlaneCount; ++p)
      card_.memory().SetPlaneByte(p, offset, static_cast<std::uint8_t>(cell >> (8 * p)));
  }
};

TEST_F(DisplayMemoryTest, WriteMode2ChangesOnlyThePixelTheBitMaskSelects) {
  Fill(100, 0x0F0F0F0F);
  // The top bit is the leftmost pixel, so pixel 3 is 80h >> 3 = 10h.
  Gc(gc::kBitMask, 0x80 >> 3);
  Gc(gc::kMode, 0x02);
  Gc(gc::kDataRotate, 0x02);  // the station's value: rotate 2, function copy
  Peek(100);                  // loads the latches
  Poke(100, 0x09);            // colour 9: planes 0 and 3
  // Pixel 3 (bit 4) becomes 1 in planes 0 and 3 and 0 in planes 1 and 2; all
  // other bits keep the latched 0Fh.
  EXPECT_EQ(card_.memory().PlaneByte(0, 100), 0x1F);
  EXPECT_EQ(card_.memory().PlaneByte(1, 100), 0x0F);
  EXPECT_EQ(card_.memory().PlaneByte(2, 100), 0x0F);
  EXPECT_EQ(card_.memory().PlaneByte(3, 100), 0x1F);
}

TEST_F(DisplayMemoryTest, WriteMode2WithoutALatchLoadWritesStaleLatchesIntoTheOtherBits) {
  Fill(0, 0xFFFFFFFF);
  Fill(1, 0x00000000);
  Peek(0);  // latches = FFh in every plane
  Gc(gc::kBitMask, 0x01);
  Gc(gc::kMode, 0x02);
  Poke(1, 0x00);
  // Bit 0 comes from colour 0 and the other seven from the latches of offset 0, so each plane gets
  // FEh although offset 1 held 00h.
  EXPECT_EQ(Cell(1), 0xFEFEFEFEu);
}

// In latched and expected, plane 0 is the lowest byte, as in Fill and Cell; bit n of the two
// set/reset fields belongs to plane n.
struct WriteMode0Case {
  const char* name;
  std::uint8_t enable_set_reset;
  std::uint8_t set_reset;
  std::uint8_t data_rotate;
  std::uint8_t bit_mask;
  std::uint8_t cpu;
  std::uint32_t latched;
  std::uint32_t expected;
};

class WriteMode0Test : public DisplayMemoryTest,
                       public ::testing::WithParamInterface<WriteMode0Case> {};

TEST_P(WriteMode0Test, CombinesCpuDataSetResetLatchesAndBitMask) {
  const WriteMode0Case& c = GetParam();
  Fill(200, c.latched);
  Gc(gc::kEnableSetReset, c.enable_set_reset);
  Gc(gc::kSetReset, c.set_reset);
  Gc(gc::kDataRotate, c.data_rotate);
  Gc(gc::kBitMask, c.bit_mask);
  // Loads the latches from the filled cell; it has to come before the write, which mixes them in.
  Peek(200);
  Poke(200, c.cpu);
  EXPECT_EQ(Cell(200), c.expected) << std::hex << Cell(200);
}

// Two cases traced: with bit mask F0h and CPU byte 00h, the low half of each latched byte
// survives, so 12345678h becomes 02040608h. With set/reset enabled for plane 0 only and its value
// 0, plane 0 becomes 00h and the other planes take the CPU byte C3h.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteMode0Test,
    ::testing::Values(
        WriteMode0Case{"CpuByteToAllPlanes", 0x00, 0x00, 0x00, 0xFF, 0xA5, 0x00000000, 0xA5A5A5A5},
        WriteMode0Case{"BitMaskKeepsLatchedBits", 0x00, 0x00, 0x00, 0xF0, 0x00, 0x12345678,
                       0x02040608},
        WriteMode0Case{"SetResetColour5", 0x0F, 0x05, 0x00, 0xFF, 0x00, 0x00000000, 0x00FF00FF},
        WriteMode0Case{"SetResetOnlyWhereEnabled", 0x01, 0x00, 0x00, 0xFF, 0xC3, 0xFFFFFFFF,
                       0xC3C3C300},
        WriteMode0Case{"XorWithLatches", 0x00, 0x00, gc::kFunctionXor, 0xFF, 0xFF, 0x0F00FF0F,
                       0xF0FF00F0},
        WriteMode0Case{"XorSetResetUnderBitMask", 0x0F, 0x0F, gc::kFunctionXor, 0x80, 0x00,
                       0x80808080, 0x00000000},
        WriteMode0Case{"And", 0x00, 0x00, gc::kFunctionAnd, 0xFF, 0x0F, 0xFF3C0000, 0x0F0C0000},
        WriteMode0Case{"Or", 0x00, 0x00, gc::kFunctionOr, 0xFF, 0x01, 0x80000000, 0x81010101},
        WriteMode0Case{"RotateRightBy1", 0x00, 0x00, 0x01, 0xFF, 0x01, 0x00000000, 0x80808080}),
    [](const ::testing::TestParamInfo<WriteMode0Case>& param_info) {
      // The name becomes part of the test's name, so it must be unique and made of letters and
      // digits.
      return param_info.param.name;
    });

TEST_F(DisplayMemoryTest, MapMaskLimitsTheWriteToItsPlanes) {
  // 04h is bit 2, plane 2, whose byte is the third from the bottom of the cell.
  MapMask(0x04);
  Poke(10, 0xFF);
  EXPECT_EQ(Cell(10), 0x00FF0000u);
}

TEST_F(DisplayMemoryTest, ReadMapSelectChoosesThePlaneAReadAnswers) {
  Fill(300, 0x44332211);
  for (std::uint8_t plane = 0; plane < 4; ++plane) {
    Gc(gc::kReadMapSelect, plane);
    // Plane 0 holds 11h, plane 1 22h and so on, so each answer names its plane.
    EXPECT_EQ(Peek(300), 0x11 * (plane + 1));
  }
}

TEST_F(DisplayMemoryTest, WriteMode1CopiesTheLatches) {
  Fill(5, 0xDEADBEEF);
  Peek(5);
  Gc(gc::kMode, 0x01);
  // The CPU byte has no effect in write mode 1; the write only says where the latches go.
  Poke(6, 0x00);
  EXPECT_EQ(Cell(6), 0xDEADBEEFu);
  EXPECT_EQ(card_.memory().latches(), 0xDEADBEEFu);
}

TEST_F(DisplayMemoryTest, WriteMode3MasksSetResetWithTheRotatedCpuByte) {
  Gc(gc::kSetReset, 0x03);
  Gc(gc::kMode, 0x03);
  Gc(gc::kBitMask, 0x0F);
  Peek(7);
  // The remaining 0Ch takes set/reset 03h, ones in planes 0 and 1; the other bits come from the
  // latches, which the read filled with zeros.
  Poke(7, 0x3C);  // & bit mask 0Fh = 0Ch
  EXPECT_EQ(Cell(7), 0x00000C0Cu);
}

TEST_F(DisplayMemoryTest, ReadMode1ComparesColours) {
  // Pixels (top bit first): colours 5, 5, 0, 15, 5, 4, 1, 5.
  Fill(9, 0x10u << 24 | 0xDDu << 16 | 0x10u << 8 | 0xDBu);
  // A read now gives one bit per pixel, set where the colour matches. Colour 5 stands at pixels 0,
  // 1, 4 and 7, which is 11001001b = C9h.
  Gc(gc::kMode, gc::kReadModeCompare);
  Gc(gc::kColourCompare, 0x05);
  Gc(gc::kColourDontCare, 0x0F);
  EXPECT_EQ(Peek(9), 0xC9);
  Gc(gc::kColourDontCare, 0x01);  // only plane 0 matters: odd colours
  EXPECT_EQ(Peek(9), 0xDB);
}

TEST_F(DisplayMemoryTest, TextModeDoesNotDecodeA0000) {
  SetMode(kModeText80x25);
  // In text mode the write is lost and the read gives FFh, while the plane memory behind the
  // address stays zero.
  Poke(0, 0x55);
  EXPECT_EQ(Peek(0), 0xFF);
  EXPECT_EQ(Cell(0), 0u);
}

class SmallEgaTest : public CardTest {
 protected:
  // 64 KB over four planes leaves 16384 bytes for each.
  SmallEgaTest() : CardTest(CardKind::kEga, 64) {}
};

TEST_F(SmallEgaTest, SixtyFourKilobytesWrapAtSixteenKilobytesPerPlane) {
  SetMode(kModeEga640x350);
  EXPECT_EQ(card_.memory().plane_bytes(), 16384u);
  // Offset 16387 wraps to 3, since 16387 - 16384 = 3.
  Poke(16384 + 3, 0x77);
  EXPECT_EQ(card_.memory().PlaneByte(2, 3), 0x77);
}

}  // namespace
}  // namespace orvex::vga
