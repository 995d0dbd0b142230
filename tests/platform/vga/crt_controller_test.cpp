/*
 * Checks how the CRT controller's registers combine into the start address, the row pitch, the
 * displayed size and the split line. Values wider than a byte are spread over several registers,
 * so the tests write the parts through the ports and compare the combined value the card reports.
 * The mode set leaves registers 0 to 7 write-protected, which the split code has to work under.
 * The EGA tests use the same ports with a line compare of nine bits instead of ten.
 */
#include <gtest/gtest.h>

#include "card_fixture.h"

namespace orvex::vga {
namespace {

class CrtControllerTest : public CardTest {
 protected:
  void SetUp() override { SetMode(kModeVga640x480); }
  // The station's split: line compare low byte, then bit 8 into the
  // overflow and bit 9 into the maximum scan line, read-modify-write.
  void SetSplit(unsigned n) {
    // For n = 469 (1D5h) the low byte is D5h, bit 8 is 1 and sets 10h in the overflow, and bit 9
    // is 0 and leaves 40h clear in the maximum scan line. The overflow write works although
    // registers 0 to 7 are protected, because protection spares that one bit.
    Indexed(kCrtcIndex, crtc::kLineCompare, static_cast<std::uint8_t>(n & 0xFF));
    const auto overflow = static_cast<std::uint8_t>(ReadCrtc(crtc::kOverflow) & ~0x10);
    Indexed(kCrtcIndex, crtc::kOverflow, static_cast<std::uint8_t>(overflow | ((n >> 8) & 1) << 4));
    const auto max_scan = static_cast<std::uint8_t>(ReadCrtc(crtc::kMaximumScanLine) & ~0x40);
    Indexed(kCrtcIndex, crtc::kMaximumScanLine,
            static_cast<std::uint8_t>(max_scan | ((n >> 9) & 1) << 6));
  }
};

TEST_F(CrtControllerTest, RegistersReadBackThroughTheDataPort) {
  Indexed(kCrtcIndex, crtc::kStartAddressHigh, 0x12);
  Indexed(kCrtcIndex, crtc::kStartAddressLow, 0x34);
  EXPECT_EQ(ReadCrtc(crtc::kStartAddressHigh), 0x12);
  EXPECT_EQ(ReadCrtc(crtc::kStartAddressLow), 0x34);
  EXPECT_EQ(card_.crtc().StartAddress(), 0x1234);
  // The index port reads back the register selected last, here by the ReadCrtc just above.
  EXPECT_EQ(machine_.In8(kCrtcIndex), crtc::kStartAddressLow);
  // The offset counts words of two bytes, so 40 gives a pitch of 80 bytes, or 640 pixels at eight
  // per byte.
  EXPECT_EQ(ReadCrtc(crtc::kOffset), 40);  // 80 bytes per row
  EXPECT_EQ(card_.crtc().RowPitchBytes(), 80u);
}

TEST_F(CrtControllerTest, The480LineModeShows480LinesAndHasNoSplit) {
  EXPECT_EQ(card_.crtc().DisplayedLines(), 480u);
  EXPECT_EQ(card_.crtc().DisplayedWidthPixels(), 640u);
  // All ten bits set, a line far beyond the 480 shown, so the split is not reached.
  EXPECT_EQ(card_.crtc().LineCompare(), 1023);
}

TEST_F(CrtControllerTest, LineCompareTakesBit8FromTheOverflowAndBit9FromTheMaximumScanLine) {
  // The values lie on both sides of the places where bits 8 and 9 change, so a bit left over from
  // the previous round would show.
  for (unsigned n : {0u, 469u, 255u, 256u, 511u, 512u, 1023u}) {
    SetSplit(n);
    EXPECT_EQ(card_.crtc().LineCompare(), n);
    EXPECT_EQ((ReadCrtc(crtc::kOverflow) >> 4) & 1, (n >> 8) & 1) << n;
    EXPECT_EQ((ReadCrtc(crtc::kMaximumScanLine) >> 6) & 1, (n >> 9) & 1) << n;
  }
  // The other bits of both registers are kept.
  EXPECT_EQ(ReadCrtc(crtc::kOverflow) | 0x10, 0x3E);
  EXPECT_EQ(ReadCrtc(crtc::kMaximumScanLine) & ~0x40, 0x00);
}

TEST_F(CrtControllerTest, WriteProtectionSparesOnlyTheLineCompareBitOfTheOverflow) {
  // The rest of the test means nothing unless the mode set has turned protection on.
  ASSERT_TRUE(ReadCrtc(crtc::kVerticalRetraceEnd) & crtc::kProtectRegisters0To7);
  Indexed(kCrtcIndex, crtc::kOverflow, 0x00);
  // The mode left 3Eh; only bit 4 (10h) follows the write, which gives 2Eh.
  EXPECT_EQ(ReadCrtc(crtc::kOverflow), 0x2E);  // bit 4 cleared, the rest protected
  Indexed(kCrtcIndex, crtc::kHorizontalDisplayEnd, 0x10);
  EXPECT_EQ(ReadCrtc(crtc::kHorizontalDisplayEnd), 0x4F);
  // Register 11h itself lies outside the protected range, so protection can be lifted by clearing
  // its bit 7.
  Indexed(kCrtcIndex, crtc::kVerticalRetraceEnd, 0x0C);  // protection off
  Indexed(kCrtcIndex, crtc::kHorizontalDisplayEnd, 0x10);
  EXPECT_EQ(ReadCrtc(crtc::kHorizontalDisplayEnd), 0x10);
}

class EgaCrtc : public CardTest {
 protected:
  EgaCrtc() : CardTest(CardKind::kEga) {}
};

TEST_F(EgaCrtc, LineCompareHasNineBitsAndThe350LineModeShows350Lines) {
  SetMode(kModeEga640x350);
  EXPECT_EQ(card_.crtc().DisplayedLines(), 350u);
  EXPECT_EQ(card_.crtc().LineCompare(), 511);
  // 339 is 153h: only the low byte 53h is written, and bit 8 is still set from the mode's 511.
  Indexed(kCrtcIndex, crtc::kLineCompare, 339 & 0xFF);
  Indexed(kCrtcIndex, crtc::kMaximumScanLine, 0x40);  // no bit 9 on an EGA
  EXPECT_EQ(card_.crtc().LineCompare(), 339);
}

}  // namespace
}  // namespace orvex::vga
