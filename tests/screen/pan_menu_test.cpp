#include "screen/pan_menu.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/display/renderer.h"
#include "platform/vga/registers.h"
#include "screen/display_driver.h"
#include "screen/display_window.h"
#include "screen/fast_pixels.h"
#include "screen/key_read.h"
#include "screen/screen_state.h"
#include "settings/settings_state.h"
#include "support/headless_station.h"

namespace orvex {
namespace {

namespace keys = pc::keys;
constexpr int kSplitOff = 1023;

// The window's origin as the card shows it: start address and pixel panning.
struct Origin {
  int x = 0;
  int y = 0;
  bool operator==(const Origin&) const = default;
};

class PanMenuTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(OpenScreenImage(), 0);
    // A picture whose columns differ, so that a shift shows on screen.
    station_.FillPage([](int x, int y) { return y < ImageTop ? 0 : (x / 8) % 16; });
    ImageLines = 400;
    TheReceiverParams.DownToUp = false;  // the defaults draw upwards
    SetSplitLine(SplitLine);             // as the capture leaves it
  }
  void TearDown() override { CloseScreenImage(); }

  Origin ShownOrigin() const {
    const int start = station_.card().crtc().StartAddress();
    const int panning = station_.card().attribute().Register(vga::ac::kHorizontalPanning);
    return {start % kPageRowBytes * 8 + panning, start / kPageRowBytes};
  }
  bool SplitOn() const { return station_.card().crtc().LineCompare() == SplitLine; }
  void Type(const std::vector<pc::PcKey>& typed) {
    for (const pc::PcKey& key : typed)
      station_.TypeKey(key);
  }

  test::HeadlessStation station_;
  std::uint16_t offset_ = 0;
};

struct OriginCase {
  bool down_to_up;
  std::uint16_t lines;
  int row;
};

class PanMenuOriginTest : public PanMenuTest, public testing::WithParamInterface<OriginCase> {};

TEST_P(PanMenuOriginTest, StartsAtTheRowOfThePicture) {
  const OriginCase c = GetParam();
  TheReceiverParams.DownToUp = c.down_to_up;
  ImageLines = c.lines;
  offset_ = 24;
  Type({keys::kS});
  EXPECT_EQ(PanMenu(offset_), 'S');
  EXPECT_EQ(ShownOrigin(), (Origin{24, c.row}));
  EXPECT_EQ(offset_, 24);
}

// Drawn downwards the picture starts at ImageTop; drawn upwards, a picture
// taller than the screen (480 rows) is shown from its first row, a shorter
// one in the page's last screenful.
INSTANTIATE_TEST_SUITE_P(Rows, PanMenuOriginTest,
                         testing::Values(OriginCase{false, 600, 10}, OriginCase{true, 600, 200},
                                         OriginCase{true, 481, 319}, OriginCase{true, 480, 320},
                                         OriginCase{true, 300, 320}));

TEST_F(PanMenuTest, DrawsItsMenuLine) {
  Type({keys::kEsc});
  EXPECT_EQ(PanMenu(offset_), 27);
  const display::Frame frame = station_.Frame();
  // The menu line at the bottom of the screen: the white rule on its first
  // line, "Pan Menu" in light blue (9) from column 2 two lines lower.
  const auto colours = display::OutputColours(station_.card());
  EXPECT_EQ(frame.At(100, 470), colours[15]);
  int light_blue = 0;
  for (int x = 2; x < 66; ++x)
    for (int y = 472; y < 480; ++y)
      light_blue += frame.At(x, y) == colours[9];
  EXPECT_GT(light_blue, 40);
  test::WriteTestPng(frame, "pan_menu");
}

TEST_F(PanMenuTest, LeftHidesTheMenuLineAndShiftsEightPixels) {
  Type({keys::kLeft, keys::kLeft});
  station_.TypeText("s");
  EXPECT_EQ(PanMenu(offset_), 'S');  // lower case counts as "S"
  EXPECT_EQ(offset_, 16);
  EXPECT_EQ(ShownOrigin(), (Origin{16, 10}));
  EXPECT_FALSE(SplitOn());  // "S" leaves the split as it is
  test::WriteTestPng(station_.Frame(), "pan_menu_shifted");
}

TEST_F(PanMenuTest, LeftThenUndoReturnsToTheEntryOffsetWithTheMenuLine) {
  offset_ = 100;
  Type({keys::kLeft, keys::kLeft, keys::kLeft, keys::kU, keys::kF4});
  EXPECT_EQ(PanMenu(offset_), kKeyF4);
  EXPECT_EQ(offset_, 100);
  EXPECT_EQ(ShownOrigin(), (Origin{100, 10}));
  EXPECT_TRUE(SplitOn());
}

TEST_F(PanMenuTest, ShiftStopsAt640AndAtImageLeft) {
  offset_ = 636;
  Type({keys::kLeft, keys::kS});
  EXPECT_EQ(PanMenu(offset_), 'S');
  EXPECT_EQ(offset_, 640);
  EXPECT_EQ(station_.card().crtc().StartAddress(), 11 * kPageRowBytes);  // the next row

  offset_ = 3;
  Type({keys::kRight, keys::kS});
  EXPECT_EQ(PanMenu(offset_), 'S');
  EXPECT_EQ(offset_, 0);
}

TEST_F(PanMenuTest, F10BringsTheMenuLineBackAndOtherKeysDoNothing) {
  Type({keys::kLeft, keys::kF10});
  station_.TypeText("x");
  Type({keys::kEsc});
  std::vector<bool> split;
  const int hook = station_.machine().AddIdleHook([&] {
    if (split.empty() || split.back() != SplitOn()) split.push_back(SplitOn());
  });
  EXPECT_EQ(PanMenu(offset_), kKeyEsc);
  station_.machine().RemoveIdleHook(hook);
  EXPECT_EQ(offset_, 8);  // Esc hands the shift back; the caller ignores it
  EXPECT_EQ(split, (std::vector<bool>{true, false, true}));
}

}  // namespace
}  // namespace orvex
