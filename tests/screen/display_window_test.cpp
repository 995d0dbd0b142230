/*
 * Checks which page pixels the display origin and the split bring onto the screen, and when their
 * registers are written. The fixture opens the screen and fills the page with a pattern; the
 * picture tests then compare rendered frames with the page read as one long run of pixels. The
 * register and timing tests look at the card directly or put a port spy on it, which notes the
 * retrace and interrupt state at each access. The origin and the split can be set in either order.
 */
#include <gtest/gtest.h>

#include "card_port_spy.h"
#include "platform/display/renderer.h"
#include "screen/display_driver.h"
#include "screen/display_window.h"
#include "screen/screen_state.h"
#include "support/headless_station.h"

namespace orvex {
namespace {

using test::CardPortSpy;
using test::HeadlessStation;
using test::kPageHeight;
using test::kPageWidth;

// A picture in which every row and every pixel differ from their
// neighbours, so a window one row or one pixel off shows up.
int Pattern(int x, int y) {
  // Only the low four bits survive, which gives a colour from 0 to 15. For (3, 200) the terms are
  // 21, 2600 and 120; their low nibbles 5, 8 and 8 combine to 5.
  return ((x * 7) ^ (y * 13) ^ (x * y / 5)) & 15;
}

class DisplayWindow : public testing::Test {
 protected:
  void SetUp() override {
    // A failed assertion here keeps the test body from running. The pattern must come after the
    // opening, which starts with a blank page.
    ASSERT_EQ(OpenScreenImage(), 0);
    station_.FillPage(Pattern);
  }
  void TearDown() override { CloseScreenImage(); }

  // Whether screen line `line` shows the page from pixel `first` of the page
  // taken as one run of pixels (row by row).
  ::testing::AssertionResult LineShows(const display::Frame& frame, int line, long first) {
    const auto colours = display::OutputColours(station_.card());
    for (int x = 0; x < frame.width; ++x) {
      // Counting in pixels lets a line run over the end of a page row. From PixelOf(3, 200) =
      // 128003, x = 637 gives 128640, which is column 0 of row 201. The modulo by the page height
      // carries the last row on to row 0.
      const long p = first + x;
      const int colour = station_.PagePixel(static_cast<int>(p % kPageWidth),
                                            static_cast<int>(p / kPageWidth % kPageHeight));
      // The frame holds output colours and the page holds colour numbers, so the number goes
      // through the card's colour table before the two are compared.
      if (!(frame.At(x, line) == colours[static_cast<std::size_t>(colour)])) {
        return ::testing::AssertionFailure() << "line " << line << " differs at x " << x;
      }
    }
    return ::testing::AssertionSuccess();
  }
  long PixelOf(int x, int y) { return static_cast<long>(y) * kPageWidth + x; }

  HeadlessStation station_;
};

TEST_F(DisplayWindow, OriginAtColumn640ShowsThePageFromTheNextRow) {
  // 1023 is the largest number ten bits can hold. A frame of 480 lines never reaches it, so the
  // split is off.
  SetSplitLine(1023);
  SetDisplayOrigin(640, 100);
  // 640 pixels are 80 bytes, exactly one page row, so the start moves from row 100 to row 101 and
  // no pixels are left over for the panning register.
  EXPECT_EQ(station_.card().crtc().StartAddress(), 101 * 80);
  EXPECT_EQ(station_.card().attribute().Register(vga::ac::kHorizontalPanning), 0);
  const display::Frame frame = station_.Frame();
  ASSERT_EQ(frame.height, 480);
  EXPECT_TRUE(LineShows(frame, 0, PixelOf(0, 101)));
  EXPECT_TRUE(LineShows(frame, 479, PixelOf(0, 101 + 479)));
}

TEST_F(DisplayWindow, PanningMovesThePictureAndTheKeyMenuLinesWithTheSplitOn) {
  SetSplitLine(SplitLine);
  SetDisplayOrigin(3, 200);
  // Column 3 lies inside the first byte of the row, so the start address is that of row 200 itself
  // and the panning register supplies the 3 pixels.
  EXPECT_EQ(station_.card().crtc().StartAddress(), 200 * 80);
  EXPECT_EQ(station_.card().attribute().Register(vga::ac::kHorizontalPanning), 3);
  const display::Frame frame = station_.Frame();
  // Lines 0..469 show the page from (3, 200), moved left by 3 pixels; the
  // right edge shows the first pixels of the next row.
  EXPECT_TRUE(LineShows(frame, 0, PixelOf(3, 200)));
  EXPECT_TRUE(LineShows(frame, 469, PixelOf(3, 669)));
  // Lines 470..479 show page rows 0..9, shifted by the same 3 pixels.
  for (int row = 0; row < 10; ++row)
    EXPECT_TRUE(LineShows(frame, 470 + row, PixelOf(3, row)));
}

TEST_F(DisplayWindow, SplitOffLeavesTheKeyMenuRowsOffTheScreen) {
  SetDisplayOrigin(0, 320);
  SetSplitLine(SplitLine);
  display::Frame frame = station_.Frame();
  EXPECT_TRUE(LineShows(frame, 470, PixelOf(0, 0)));
  SetSplitLine(1023);
  frame = station_.Frame();
  for (int line = 0; line < 480; ++line) {
    ASSERT_TRUE(LineShows(frame, line, PixelOf(0, 320 + line)));
  }
}

TEST(DisplayWindowEga, SplitShowsTheKeyMenuInTheLastTenOf350Lines) {
  HeadlessStation ega(test::StationConfig{vga::CardKind::kEga});
  ASSERT_EQ(OpenScreenImage(), 0);
  ega.FillPage(Pattern);
  SetDisplayOrigin(0, MaxOriginY);
  SetSplitLine(SplitLine);
  const display::Frame frame = display::RenderFrame(ega.card());
  ASSERT_EQ(frame.height, 350);
  const auto colours = display::OutputColours(ega.card());
  // 37 has no factor in common with 8, so the sampled columns fall on different bit positions
  // within their bytes.
  for (int x = 0; x < 640; x += 37) {
    EXPECT_EQ(frame.At(x, 339), colours[static_cast<std::size_t>(ega.PagePixel(x, 450 + 339))]);
    EXPECT_EQ(frame.At(x, 340), colours[static_cast<std::size_t>(ega.PagePixel(x, 0))]);
    EXPECT_EQ(frame.At(x, 349), colours[static_cast<std::size_t>(ega.PagePixel(x, 9))]);
  }
  CloseScreenImage();
}

struct SplitCase {
  std::int16_t line;
  std::uint8_t compare;
  bool bit8;
  bool bit9;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in testing::Test a second
// time beside the fixture.
class SplitRegisters : public DisplayWindow, public testing::WithParamInterface<SplitCase> {};

TEST_P(SplitRegisters, SpreadTheLineOverThreeRegisters) {
  const SplitCase& c = GetParam();
  const vga::CrtController& crtc = station_.card().crtc();
  const std::uint8_t overflow_before = crtc.Register(vga::crtc::kOverflow);
  SetSplitLine(c.line);
  EXPECT_EQ(crtc.Register(vga::crtc::kLineCompare), c.compare);
  // Bit 8 of the line lives in bit 4 of the overflow register, and bit 9 in bit 6 of the maximum
  // scan line register.
  EXPECT_EQ((crtc.Register(vga::crtc::kOverflow) & 0x10) != 0, c.bit8);
  EXPECT_EQ((crtc.Register(vga::crtc::kMaximumScanLine) & 0x40) != 0, c.bit9);
  EXPECT_EQ(crtc.LineCompare(), static_cast<std::uint16_t>(c.line));
  // The other bits of the overflow register stay as they were.
  EXPECT_EQ(crtc.Register(vga::crtc::kOverflow) & ~0x10, overflow_before & ~0x10);
}

INSTANTIATE_TEST_SUITE_P(Lines, SplitRegisters,
                         testing::Values(SplitCase{469, 0xD5, true, false},
                                         SplitCase{339, 0x53, true, false},
                                         SplitCase{200, 200, false, false},
                                         SplitCase{1023, 0xFF, true, true},
                                         SplitCase{512, 0x00, false, true}));

TEST_F(DisplayWindow, OriginWritesFallInTheRetraceWithInterruptsHeld) {
  CardPortSpy spy(station_.card());
  // Column 13 is one whole byte and 5 pixels. The start address is 57 * 80 + 1 = 4561, or 0x11D1,
  // written as 0x11 and 0xD1, and the 5 goes to the panning register.
  SetDisplayOrigin(13, 57);
  const auto high = spy.IndexedWrites(vga::kCrtcIndex, vga::crtc::kStartAddressHigh);
  const auto low = spy.IndexedWrites(vga::kCrtcIndex, vga::crtc::kStartAddressLow);
  const auto preset = spy.IndexedWrites(vga::kCrtcIndex, vga::crtc::kPresetRowScan);
  ASSERT_EQ(high.size(), 1u);
  ASSERT_EQ(low.size(), 1u);
  ASSERT_EQ(preset.size(), 1u);
  const std::uint16_t start = 57 * 80 + 1;
  EXPECT_EQ(high[0].value, start >> 8);
  EXPECT_EQ(low[0].value, start & 0xFF);
  EXPECT_EQ(preset[0].value, 0);
  for (const auto& w : {high[0], low[0]}) {
    // Both halves of the start address must land in the retrace. With interrupts on, a handler
    // could run between them and push the second half too late.
    EXPECT_TRUE(w.in_retrace);
    EXPECT_FALSE(w.interrupts_enabled);
  }
  // Preset row scan and panning come after the retrace has ended.
  EXPECT_FALSE(preset[0].in_retrace);
  EXPECT_FALSE(preset[0].interrupts_enabled);
  std::vector<test::PortAccess> attribute;
  for (const auto& a : spy.accesses()) {
    if (a.write && a.port == vga::kAttributePort) attribute.push_back(a);
  }
  ASSERT_EQ(attribute.size(), 2u);
  // The index is 0x13, horizontal panning, with bit 0x20 added. That bit keeps the display on
  // while the attribute index is being set; without it the screen would go blank.
  EXPECT_EQ(attribute[0].value, 0x33);
  EXPECT_EQ(attribute[1].value, 5);
  EXPECT_FALSE(attribute[1].in_retrace);
  EXPECT_TRUE(station_.machine().interrupts_enabled());
  EXPECT_TRUE(station_.card().attribute().display_enabled());
}

TEST_F(DisplayWindow, SplitWritesFollowTheEndOfARetraceWithInterruptsOn) {
  CardPortSpy spy(station_.card());
  SetSplitLine(SplitLine);
  const auto compare = spy.IndexedWrites(vga::kCrtcIndex, vga::crtc::kLineCompare);
  ASSERT_EQ(compare.size(), 1u);
  EXPECT_FALSE(compare[0].in_retrace);
  EXPECT_TRUE(compare[0].interrupts_enabled);
  // It waited for a retrace to begin and end: the last status read before
  // the write saw the retrace over, the one before it the retrace on.
  std::vector<test::PortAccess> status;
  for (const auto& a : spy.accesses()) {
    if (!a.write && a.port == vga::kInputStatus1) status.push_back(a);
  }
  ASSERT_GE(status.size(), 2u);
  // Bit 0x08 of this status register is set during the vertical retrace.
  EXPECT_EQ(status.back().value & 0x08, 0);
  EXPECT_NE(status[status.size() - 2].value & 0x08, 0);
}

TEST_F(DisplayWindow, ScrollingOneFrameAtATimeTakesOneRetracePerStep) {
  // This first call waits for a retrace itself, so the measured steps start at a known point in
  // the frame.
  SetDisplayOrigin(0, 10);
  const pc::MachineTime before = station_.machine().Now();
  // Rows 11 to 42 make 32 steps, and at one retrace each they take 32 frames. The tolerance below
  // allows for where in a frame the measurement starts and ends.
  for (int y = 11; y <= 42; ++y)
    SetDisplayOrigin(0, static_cast<std::uint16_t>(y));
  const double frames = static_cast<double>(station_.machine().Now() - before) /
                        static_cast<double>(station_.card().input_status().timing().frame_ns);
  EXPECT_NEAR(frames, 32.0, 1.0);
}

}  // namespace
}  // namespace orvex
