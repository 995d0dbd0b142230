// What the monitor shows: window start, pixel panning, the split, palettes.
// The card is programmed through its ports as the station programs it.
#include "platform/display/renderer.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/pc/machine.h"
#include "platform/vga/registers.h"
#include "platform/vga/vga_card.h"

namespace orvex::display {
namespace {

// Owns a machine with one card, already in its graphics mode when a test body starts. The helpers
// fill the page, program the registers and state what a frame line must show; the tests combine
// them and call RenderFrame.
class RendererTest : public ::testing::Test {
 protected:
  // INT 10h with AH = 0 sets the mode given in AL. The EGA fixture passes its own card kind and so
  // gets the 350-line mode.
  explicit RendererTest(vga::CardKind kind = vga::CardKind::kVga) : card_(machine_, kind) {
    pc::CpuRegisters regs;
    regs.ax = kind == vga::CardKind::kVga ? vga::kModeVga640x480 : vga::kModeEga640x350;
    machine_.CallBios(0x10, regs);
  }

  // Every page row r in colour r mod 16, except that pixel 0 of each row
  // has colour (r + 1) mod 16 and pixel 639 colour (r + 2) mod 16, so that
  // rows and their ends can be told apart.
  void StripePage() {
    // 800 rows of 80 bytes are 64000 bytes in each plane, which fits the 64 KB of a plane and
    // leaves rows below the 480 shown.
    for (int y = 0; y < 800; ++y)
      for (int x = 0; x < 640; ++x)
        SetPixel(x, y, RowColour(x, y));
  }
  static int RowColour(int x, int y) {
    if (x == 0) return (y + 1) % 16;
    if (x == 639) return (y + 2) % 16;
    return y % 16;
  }
  // Writes plane memory directly, so no write mode or mask register has a say. Pixel x = 13, y = 2
  // is at offset 2 * 80 + 1 = 161 under bit 80h >> 5 = 04h; colour 6 sets that bit in planes 1 and
  // 2 and clears it in planes 0 and 3.
  void SetPixel(int x, int y, int colour) {
    const auto offset = static_cast<std::uint32_t>(y * 80 + x / 8);
    const auto bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
    for (int plane = 0; plane < 4; ++plane) {
      std::uint8_t b = card_.memory().PlaneByte(plane, offset);
      b = static_cast<std::uint8_t>((colour >> plane) & 1 ? b | bit : b & ~bit);
      card_.memory().SetPlaneByte(plane, offset, b);
    }
  }
  // As OpenScreenImage on a VGA: palette register i <- i, DAC i <- a
  // distinct colour per value.
  void DistinctPalette() {
    for (int i = 0; i < 16; ++i) {
      // The attribute port takes index and data in turn. Reading the input status register makes
      // the next write an index, whatever was written before.
      machine_.In8(vga::kInputStatus1);
      machine_.Out8(vga::kAttributePort, static_cast<std::uint8_t>(i));
      machine_.Out8(vga::kAttributePort, static_cast<std::uint8_t>(i));
      // An index without the palette address source bit opens the palette registers but blanks the
      // picture, so the bit has to be set again afterwards.
      machine_.Out8(vga::kAttributePort, vga::ac::kPaletteAddressSource);
      machine_.Out8(vga::kDacWriteIndex, static_cast<std::uint8_t>(i));
      // The DAC takes red, green and blue in this order, six bits each. Value 5 gives 20, 43, 5,
      // and value 15 gives 60, 3, 15, still within 63.
      machine_.Out8(vga::kDacData, static_cast<std::uint8_t>(4 * i));
      machine_.Out8(vga::kDacData, static_cast<std::uint8_t>(63 - 4 * i));
      machine_.Out8(vga::kDacData, static_cast<std::uint8_t>(i));
    }
  }
  // Gives the colour DistinctPalette loads for a value, widened from six bits to eight by
  // repeating the top two bits at the bottom. Value 5 gives 81, 174, 20, and a full 63 becomes
  // 255.
  static Rgb Colour(int value) {
    const auto eight = [](int six) { return static_cast<std::uint8_t>((six << 2) | (six >> 4)); };
    return Rgb{eight(4 * value), eight(63 - 4 * value), eight(value)};
  }
  void Crtc(std::uint8_t index, std::uint8_t value) {
    // A 16-bit write puts the low byte in the index port and the high byte in the data port after
    // it, so one call sets one register.
    machine_.Out16(vga::kCrtcIndex, static_cast<std::uint16_t>(index | (value << 8)));
  }
  std::uint8_t ReadCrtc(std::uint8_t index) {
    machine_.Out8(vga::kCrtcIndex, index);
    return machine_.In8(vga::kCrtcData);
  }
  // SetDisplayOrigin's register writes.
  void Origin(int x, int y) {
    // The start address counts bytes, so it can place x to 8 pixels and the panning register adds
    // the rest. Origin(13, 50) gives address 4001, written as 0Fh and A1h, and a pan of 5.
    const int start = y * 80 + x / 8;
    Crtc(vga::crtc::kStartAddressHigh, static_cast<std::uint8_t>(start >> 8));
    Crtc(vga::crtc::kStartAddressLow, static_cast<std::uint8_t>(start & 0xFF));
    Crtc(vga::crtc::kPresetRowScan, 0);
    machine_.In8(vga::kInputStatus1);
    // Index 13h, the panning register, with the 20h bit added so that the picture stays on.
    machine_.Out8(vga::kAttributePort, 0x33);
    machine_.Out8(vga::kAttributePort, static_cast<std::uint8_t>(x % 8));
  }
  // SetSplitLine's register writes.
  void Split(int n) {
    // The line compare value has ten bits in three registers: the low eight here, bit 8 in bit 4
    // of the overflow register and bit 9 in bit 6 of the maximum scan line register. 469 is 1D5h,
    // so it writes D5h, 1 and 0. The two shared registers are read first to keep their other bits.
    Crtc(vga::crtc::kLineCompare, static_cast<std::uint8_t>(n & 0xFF));
    Crtc(vga::crtc::kOverflow,
         static_cast<std::uint8_t>((ReadCrtc(vga::crtc::kOverflow) & ~0x10) | ((n >> 8) & 1) << 4));
    Crtc(vga::crtc::kMaximumScanLine,
         static_cast<std::uint8_t>((ReadCrtc(vga::crtc::kMaximumScanLine) & ~0x40) | ((n >> 9) & 1)
                                                                                         << 6));
  }
  // Frame line `line` shows page row `row` from pixel `first` on (the row
  // wrapping into the next one).
  void ExpectLineShows(const Frame& frame, int line, int row, int first) {
    // With first = 3, x = 636 is pixel 639 of the row and x = 637 is pixel 0 of the next. A failed
    // ASSERT leaves this helper at the first wrong pixel, but the calling test goes on.
    for (int x = 0; x < frame.width; x += 1) {
      const int p = first + x;
      const int r = row + p / 640;
      ASSERT_EQ(frame.At(x, line), Colour(RowColour(p % 640, r))) << "line " << line << " x " << x;
    }
  }

  // The machine must be declared before the card, because members are built in this order and the
  // card's constructor takes the machine.
  pc::Machine machine_{pc::TimeBase::kVirtual};
  vga::VgaCard card_;
};

TEST_F(RendererTest, AVgaShows640x480FromTheStartOfThePage) {
  DistinctPalette();
  StripePage();
  const Frame frame = RenderFrame(card_);
  ASSERT_EQ(frame.width, 640);
  ASSERT_EQ(frame.height, 480);
  ExpectLineShows(frame, 0, 0, 0);
  ExpectLineShows(frame, 479, 479, 0);
}

TEST_F(RendererTest, TheStartAddressChoosesTheFirstRowShown) {
  DistinctPalette();
  StripePage();
  Origin(0, 320);  // MaxOriginY on a VGA: the last screenful
  const Frame frame = RenderFrame(card_);
  ExpectLineShows(frame, 0, 320, 0);
  ExpectLineShows(frame, 479, 799, 0);
  Origin(640, 100);  // x = 640 is the start of the next row
  ExpectLineShows(RenderFrame(card_), 0, 101, 0);
}

TEST_F(RendererTest, PanningMovesTheLinesLeftAndShowsTheNextRowAtTheRightEdge) {
  DistinctPalette();
  StripePage();
  Origin(3, 50);
  EXPECT_EQ(card_.attribute().Register(vga::ac::kHorizontalPanning), 3);
  const Frame frame = RenderFrame(card_);
  ExpectLineShows(frame, 0, 50, 3);
  EXPECT_EQ(frame.At(636, 0), Colour(RowColour(639, 50)));
  EXPECT_EQ(frame.At(637, 0), Colour(RowColour(0, 51)));
  Origin(13, 50);  // byte 1 of the row, then 5 pixels
  ExpectLineShows(RenderFrame(card_), 10, 60, 13);
}

TEST_F(RendererTest, TheLinesAfterTheLineCompareShowThePageFromRow0) {
  DistinctPalette();
  StripePage();
  Origin(0, 200);
  Split(469);
  const Frame frame = RenderFrame(card_);
  ExpectLineShows(frame, 469, 669, 0);
  for (int line = 470; line < 480; ++line)
    ExpectLineShows(frame, line, line - 470, 0);
}

TEST_F(RendererTest, TheSplitPansWithTheRestUnlessThePanningCompatibilityBitIsSet) {
  DistinctPalette();
  StripePage();
  Origin(3, 200);
  Split(469);
  ExpectLineShows(RenderFrame(card_), 475, 5, 3);
  machine_.In8(vga::kInputStatus1);
  // The index keeps 20h set so that the picture stays on; the next write is the data for the mode
  // control register.
  machine_.Out8(vga::kAttributePort, 0x20 | vga::ac::kModeControl);
  machine_.Out8(vga::kAttributePort, vga::ac::kModeGraphics | vga::ac::kModePanningCompatibility);
  const Frame frame = RenderFrame(card_);
  ExpectLineShows(frame, 475, 5, 0);
  ExpectLineShows(frame, 100, 300, 3);
}

TEST_F(RendererTest, Split1023ShowsNoSplit) {
  DistinctPalette();
  StripePage();
  // Setting a visible split first shows that 1023 takes it away. The last line is 479, so a
  // compare value of 1023 is not reached.
  Split(469);
  Split(1023);
  EXPECT_EQ(card_.crtc().LineCompare(), 1023);
  ExpectLineShows(RenderFrame(card_), 479, 479, 0);
}

TEST_F(RendererTest, ColoursGoThroughPaletteRegistersAndTheDac) {
  // DistinctPalette has not run yet, so this frame goes through the colours the mode set left.
  SetPixel(0, 0, 6);
  const Frame standard = RenderFrame(card_);
  EXPECT_EQ(standard.At(0, 0), (Rgb{0xAA, 0x55, 0x00}));  // palette 14h: brown
  EXPECT_EQ(standard.At(1, 0), (Rgb{0, 0, 0}));
  DistinctPalette();
  EXPECT_EQ(RenderFrame(card_).At(0, 0), Colour(6));
  // Palette register 6 holds 6 since DistinctPalette, so changing DAC entry 6 changes the pixel
  // without touching the card's memory.
  machine_.Out8(vga::kDacWriteIndex, 6);
  for (int i = 0; i < 3; ++i)
    machine_.Out8(vga::kDacData, 63);
  EXPECT_EQ(RenderFrame(card_).At(0, 0), (Rgb{255, 255, 255}));
}

TEST_F(RendererTest, ABlankedDisplayAndTextModeShowBlack) {
  SetPixel(0, 0, 15);
  machine_.In8(vga::kInputStatus1);
  machine_.Out8(vga::kAttributePort, 0x00);  // palette address source clear
  EXPECT_EQ(RenderFrame(card_).At(0, 0), Rgb{});
  // No status read comes between, so this is the data byte for index 0 written above, and the 20h
  // after it is a new index that turns the picture on again.
  machine_.Out8(vga::kAttributePort, 0x00);
  machine_.Out8(vga::kAttributePort, 0x20);
  EXPECT_EQ(RenderFrame(card_).At(0, 0), (Rgb{255, 255, 255}));
  pc::CpuRegisters regs;
  regs.ax = vga::kModeText80x25;
  machine_.CallBios(0x10, regs);
  const Frame text = RenderFrame(card_);
  EXPECT_EQ(text.At(0, 0), Rgb{});
}

// The window's renderer draws a line again only when what it shows changed;
// after every kind of change its frame is the one a fresh render gives.
TEST_F(RendererTest, ARefreshingRendererKeepsUpWithEveryChange) {
  DistinctPalette();
  StripePage();
  // One renderer and one frame live through all the changes, so whatever they keep from the last
  // pass is put to the test.
  FrameRenderer renderer;
  Frame frame;
  renderer.Render(card_, frame);
  ASSERT_EQ(frame.pixels, RenderFrame(card_).pixels);
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"nothing", [] {}},
      {"a pixel on a line shown", [this] { SetPixel(17, 200, 3); }},
      {"the panning", [this] { Origin(3, 50); }},
      {"a pixel in the last byte a panned line reads", [this] { SetPixel(0, 51, 9); }},
      {"the start address", [this] { Origin(3, 120); }},
      {"the split", [this] { Split(469); }},
      {"a pixel under the split", [this] { SetPixel(600, 5, 1); }},
      {"no split", [this] { Split(1023); }},
      {"a DAC colour",
       [this] {
         machine_.Out8(vga::kDacWriteIndex, 4);
         for (int i = 0; i < 3; ++i)
           machine_.Out8(vga::kDacData, 63);
       }},
      {"text mode",
       [this] {
         pc::CpuRegisters regs;
         regs.ax = vga::kModeText80x25;
         machine_.CallBios(0x10, regs);
       }},
      {"graphics again",
       [this] {
         pc::CpuRegisters regs;
         regs.ax = vga::kModeVga640x480;
         machine_.CallBios(0x10, regs);
         DistinctPalette();
         SetPixel(320, 240, 7);
       }},
  };
  for (const auto& c : changes) {
    c.change();
    renderer.Render(card_, frame);
    const Frame fresh = RenderFrame(card_);
    EXPECT_EQ(frame.width, fresh.width) << c.what;
    EXPECT_EQ(frame.height, fresh.height) << c.what;
    // Comparing inside EXPECT_TRUE makes a failure name the change instead of printing both pixel
    // arrays.
    EXPECT_TRUE(frame.pixels == fresh.pixels) << c.what;
  }
}

class EgaRendererTest : public RendererTest {
 protected:
  EgaRendererTest() : RendererTest(vga::CardKind::kEga) {}
};

TEST_F(EgaRendererTest, ShowsThe350LineWindowInSixtyFourColours) {
  // OpenScreenImage's four greys through the BIOS palette call.
  const std::uint8_t greys[4] = {0x00, 0x38, 0x07, 0x3F};
  for (int i = 0; i < 16; ++i) {
    pc::CpuRegisters regs;
    regs.ax = 0x1000;
    // BL is the palette register and BH its value. Dividing by 4 gives registers 0 to 3 the first
    // grey, 4 to 7 the second, 8 to 11 the third and 12 to 15 the last, so pixels 0, 5, 10 and 15
    // below sample one of each.
    regs.bx = static_cast<std::uint16_t>(i | greys[i / 4] << 8);
    machine_.CallBios(0x10, regs);
  }
  for (int c = 0; c < 16; ++c)
    SetPixel(c, 0, c);
  SetPixel(0, 349, 15);
  const Frame frame = RenderFrame(card_);
  ASSERT_EQ(frame.width, 640);
  ASSERT_EQ(frame.height, 350);
  EXPECT_EQ(frame.At(0, 0), (Rgb{0, 0, 0}));
  EXPECT_EQ(frame.At(5, 0), (Rgb{0x55, 0x55, 0x55}));
  EXPECT_EQ(frame.At(10, 0), (Rgb{0xAA, 0xAA, 0xAA}));
  EXPECT_EQ(frame.At(15, 0), (Rgb{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(frame.At(0, 349), (Rgb{0xFF, 0xFF, 0xFF}));
}

TEST_F(EgaRendererTest, ItsSplitAt339ShowsRows0To9InTheLast10Lines) {
  for (int x = 0; x < 640; ++x)
    SetPixel(x, 9, 15);
  Origin(0, 450);
  Split(339);
  const Frame frame = RenderFrame(card_);
  EXPECT_EQ(frame.At(100, 349), (Rgb{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(frame.At(100, 348), Rgb{});
}

// With no card there is no mode to take a size from, yet the frame still has 640 by 480 pixels.
TEST(NoCardRendererTest, ShowsABlackScreen) {
  pc::Machine machine(pc::TimeBase::kVirtual);
  vga::VgaCard card(machine, vga::CardKind::kNone);
  const Frame frame = RenderFrame(card);
  EXPECT_EQ(frame.width, 640);
  EXPECT_EQ(frame.height, 480);
  EXPECT_EQ(frame.At(639, 479), Rgb{});
}

}  // namespace
}  // namespace orvex::display
