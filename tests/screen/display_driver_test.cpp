/*
 * Checks how the display is detected, registered, opened and closed against a simulated machine
 * and card. Each test that needs hardware builds a HeadlessStation with the card and memory it
 * wants, calls the driver functions, and reads the outcome from the program's globals and from the
 * card's own registers. Those globals outlive a single call, so a test that depends on a starting
 * value sets it itself once its station exists. A test that opens the screen with success closes
 * it again before the station goes out of scope.
 */
#include <gtest/gtest.h>

#include "card_port_spy.h"
#include "platform/graph/graph.h"
#include "platform/vga/registers.h"
#include "screen/display_driver.h"
#include "screen/display_window.h"
#include "screen/fast_pixels.h"
#include "screen/screen_state.h"
#include "settings/settings_state.h"
#include "support/headless_station.h"

namespace orvex {
namespace {

using test::HeadlessStation;
using test::StationConfig;

// kind and mode are compared only when result is 0, so the rows that expect -2 just carry zeros
// there.
struct DetectCase {
  vga::CardKind card;
  unsigned memory_kb;
  std::int16_t result;
  std::int16_t kind;
  std::int16_t mode;
};

class DetectDisplayCards : public testing::TestWithParam<DetectCase> {};

TEST_P(DetectDisplayCards, FindsOnlyAVgaOrAnEgaWith256K) {
  const DetectCase& c = GetParam();
  HeadlessStation station(StationConfig{c.card, c.memory_kb});
  EXPECT_EQ(DetectDisplay(), c.result);
  if (c.result == 0) {
    EXPECT_EQ(DisplayKind, c.kind);
    EXPECT_EQ(DisplayMode, c.mode);
  }
}

// The EGA rows close in on the memory limit: 192 is already too little and gives -2. The row
// without a card keeps 256, so its failure can only come from the card kind.
INSTANTIATE_TEST_SUITE_P(Cards, DetectDisplayCards,
                         testing::Values(DetectCase{vga::CardKind::kVga, 256, 0, 9, 2},
                                         DetectCase{vga::CardKind::kEga, 256, 0, 3, 1},
                                         DetectCase{vga::CardKind::kEga, 192, -2, 0, 0},
                                         DetectCase{vga::CardKind::kEga, 128, -2, 0, 0},
                                         DetectCase{vga::CardKind::kEga, 64, -2, 0, 0},
                                         DetectCase{vga::CardKind::kNone, 256, -2, 0, 0}));

TEST(RegisterDisplayDriver, SucceedsAndClearsTheDisplayValues) {
  HeadlessStation station;
  // The globals start at non-zero values, so the zeros checked below show that registration
  // cleared them and not merely that nothing had set them.
  DisplayKind = 9;
  DisplayMode = 2;
  ImageLines = 300;
  // Only the sign is checked: a negative value is a failure, and zero or above is a success.
  EXPECT_GE(RegisterDisplayDriver(), 0);
  EXPECT_EQ(DisplayKind, 0);
  EXPECT_EQ(DisplayMode, 0);
  EXPECT_EQ(ImageLines, 0);
}

TEST(RegisterDisplayDriver, FailureTextCarriesTheKernelsMessage) {
  EXPECT_EQ(DriverErrorText(graph::grInvalidDriver),
            "Error registering driver : " + graph::GraphErrorMsg(graph::grInvalidDriver));
}

TEST(OpenScreenImage, VgaSetsTheGeometryAndTheSettingsPalette) {
  HeadlessStation station;
  // One entry is given an unusual value before opening, so a default palette cannot pass for the
  // one from the settings.
  TheSettings.ColourPalette[5] = {1, 2, 3};
  const pc::MachineTime before = station.machine().Now();
  ASSERT_EQ(OpenScreenImage(), 0);
  // The second is measured on the station's machine clock, not on the host's.
  EXPECT_GE(station.machine().Now() - before, 1000 * pc::kNanosPerMilli);
  EXPECT_EQ(MaxColour, 15);
  EXPECT_EQ(ImageLeft, 0);
  EXPECT_EQ(ImageTop, 10);
  EXPECT_EQ(SplitLine, 469);
  EXPECT_EQ(MaxOriginY, 320);
  EXPECT_DOUBLE_EQ(CaptureAspect, 0.75);
  EXPECT_DOUBLE_EQ(PrintAspect, 1.0);
  EXPECT_EQ(CurrentPalette, TheSettings.ColourPalette);
  for (int i = 0; i < kPaletteColours; ++i) {
    // Colour i uses DAC register i, which holds the palette's entry i.
    EXPECT_EQ(station.card().attribute().Register(static_cast<std::uint8_t>(i)), i);
    const vga::DacEntry& dac = station.card().dac().state().entries[static_cast<std::size_t>(i)];
    EXPECT_EQ((RgbEntry{dac.red, dac.green, dac.blue}), CurrentPalette[static_cast<std::size_t>(i)])
        << "colour " << i;
  }
  EXPECT_EQ(station.PagePixel(100, 100), 0);
  CloseScreenImage();
}

TEST(OpenScreenImage, VgaTakesTheFixedPaletteForBlackAndWhiteAndHalvesPrintsFor24Pins) {
  HeadlessStation station;
  TheReceiverParams.BlackWhitePalette = true;
  TheReceiverParams.Printer24Pin = true;
  ASSERT_EQ(OpenScreenImage(), 0);
  EXPECT_EQ(CurrentPalette, FixedBlackWhitePalette);
  EXPECT_DOUBLE_EQ(PrintAspect, 0.75);
  // Reading an entry back from the DAC shows that the fixed palette reached the card and not only
  // the global.
  const vga::DacEntry& dac9 = station.card().dac().state().entries[9];
  EXPECT_EQ(dac9.red, 48);
  CloseScreenImage();
}

// The palette holds the greys the EGA shows (so that a saved picture has
// them): black, a third, two thirds and all of 63.
TEST(OpenScreenImage, EgaShowsFourGreysAndItsPaletteHoldsThem) {
  HeadlessStation station(StationConfig{vga::CardKind::kEga});
  TheReceiverParams.Printer24Pin = true;  // no effect on EGA
  ASSERT_EQ(OpenScreenImage(), 0);
  EXPECT_EQ(SplitLine, 339);
  EXPECT_EQ(MaxOriginY, 450);
  EXPECT_DOUBLE_EQ(CaptureAspect, 0.546);
  EXPECT_DOUBLE_EQ(PrintAspect, 1.0);
  constexpr std::uint8_t kLevels[4] = {0, 21, 42, 63};
  for (int i = 0; i < kPaletteColours; ++i) {
    // Integer division gives four colours in a row the same level: colour 6 gives 6 / 4 = 1 and so
    // level 21.
    const std::uint8_t level = kLevels[i / 4];
    EXPECT_EQ(CurrentPalette[static_cast<std::size_t>(i)], (RgbEntry{level, level, level})) << i;
  }
  // An EGA palette register has a weak and a strong bit for each of red, green and blue. 0x38 sets
  // the three weak bits, a third of full intensity, and 0x07 the three strong ones, two thirds, so
  // 0x38 comes first although it is the larger number.
  constexpr std::uint8_t kGreys[4] = {0x00, 0x38, 0x07, 0x3F};
  for (int reg = 0; reg < kPaletteColours; ++reg) {
    EXPECT_EQ(station.card().attribute().Register(static_cast<std::uint8_t>(reg)), kGreys[reg / 4])
        << "palette register " << reg;
  }
  CloseScreenImage();
}

TEST(OpenScreenImage, WithoutACardReportsTheKernelsFailure) {
  HeadlessStation station(StationConfig{vga::CardKind::kNone});
  EXPECT_NE(OpenScreenImage(), 0);
}

TEST(CloseScreenImage, ResetsTheWindowAndGoesBackToText) {
  HeadlessStation station;
  ASSERT_EQ(OpenScreenImage(), 0);
  // The pixel, the moved window and the split give the closing something to undo.
  PutPixelFast(5, 500, 12);
  ResetGraphicsController();
  SetDisplayOrigin(8, 100);
  SetSplitLine(SplitLine);
  const pc::MachineTime before = station.machine().Now();
  {
    // The spy starts after the set-up calls, so its log holds only the port writes made while
    // closing.
    test::CardPortSpy spy(station.card());
    CloseScreenImage();
    // Before the text mode loads its own registers, the window went back to
    // the page start and the split off.
    const auto high = spy.IndexedWrites(vga::kCrtcIndex, vga::crtc::kStartAddressHigh);
    const auto low = spy.IndexedWrites(vga::kCrtcIndex, vga::crtc::kStartAddressLow);
    const auto compare = spy.IndexedWrites(vga::kCrtcIndex, vga::crtc::kLineCompare);
    ASSERT_FALSE(high.empty());
    ASSERT_FALSE(low.empty());
    ASSERT_FALSE(compare.empty());
    EXPECT_EQ(high.back().value, 0);
    EXPECT_EQ(low.back().value, 0);
    EXPECT_EQ(compare.back().value, 0xFF);
  }
  EXPECT_GE(station.machine().Now() - before, 1200 * pc::kNanosPerMilli);
  EXPECT_EQ(GetVideoMode(), vga::kModeText80x25);
}

TEST(GetVideoMode, FollowsTheGraphicsEpisode) {
  HeadlessStation station;
  EXPECT_EQ(GetVideoMode(), vga::kModeText80x25);
  ASSERT_EQ(OpenScreenImage(), 0);
  // The graphics mode number itself is left open; it only has to differ from the text mode.
  EXPECT_NE(GetVideoMode(), vga::kModeText80x25);
  CloseScreenImage();
}

}  // namespace
}  // namespace orvex
