/*
 * Writes to a spread of the screen globals, checks that TheScreenState no longer equals a default
 * ScreenState, then assigns a fresh one over it, which must undo every difference that the
 * comparison covers, the installed printer hook included.
 */
#include "screen/screen_state.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

bool NoPrinter(void*, std::uint16_t, std::uint16_t, bool, bool) {
  return false;
}

TEST(ScreenState, AResetStateEqualsAFreshOne) {
  DisplayKind = 9;
  SplitLine = 469;
  MaxOriginY = 320;
  ImageLines = 300;
  CaptureAspect = 0.75;
  CurrentPalette[3].red = 20;
  SidewaysShifted = true;
  InstallHardCopy({&NoPrinter, nullptr});
  PageOverwritten = true;
  HardCopyDither = false;
  RandSeed = 7;
  ShownKeyMenu = "Capture Menu : ~F10~ Menu Bar";
  EXPECT_FALSE(TheScreenState == ScreenState{});
  TheScreenState = {};
  EXPECT_TRUE(TheScreenState == ScreenState{});
  EXPECT_EQ(ImageTop, 10);
  EXPECT_EQ(MaxColour, 15);
}

}  // namespace
}  // namespace orvex
