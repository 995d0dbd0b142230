// The status line of a station without a screen: which screen is on, its
// key menu as a person reads it, and the lines received.
#include "app/station/station_status.h"

#include <gtest/gtest.h>

#include "screen/screen_state.h"

namespace orvex {
namespace {

TEST(StationStatus, EachKeyMenuNamesItsScreen) {
  struct Case {
    const char* key_menu;
    const char* screen;
  };
  const Case cases[] = {
      {"Capture Menu : ~F10~ Menu Bar, ~Esc~ Abort, ~CR~ End, ~\x1D~ Pan, ~R~edo.", "capture"},
      {"Waiting for the start signal : ~Esc~ to Abort, ~CR~ to Skip.", "capture"},
      {"Waiting for the next image : ~Esc~ to exit, ~S~ave image.", "capture"},
      {"Pan Menu : ~F10~ Menu Bar, ~Esc~ Abort, ~F4~ Capture,~ \x1D~ Move, ~U~ndo, ~S~ave.",
       "pan menu"},
      {"Calib. Menu : ~Esc~ Abort, ~CR~ End", "calibration"},
      {"View Menu : ~CR~ End, ~S~ave.", "viewer"},
      {"Zoom x 2 : ~CR~ End, ~H~ard Copy.", "viewer, zoom"},
      {"Palette Menu 1/2 : ~Esc~ Abort", "palette editor"},
      {"Hard Copy Menu : ~Esc~ Abort.", "hard copy"},
      {"~Please wait for saving image.~            Saved line/Total lines :  120/", "saving"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScreenOfKeyMenu(c.key_menu, "before"), c.screen) << c.key_menu;
  // Texts that several screens share keep the screen they came from.
  EXPECT_EQ(ScreenOfKeyMenu("Working : ~Please wait.~", "viewer"), "viewer");
  EXPECT_EQ(ScreenOfKeyMenu("", "pan menu"), "pan menu");
}

TEST(StationStatus, TheLineReadsAsTheMenuDoes) {
  EXPECT_EQ(StatusLine("pan menu", "Pan Menu : ~F4~ Capture,~ \x1D~ Move, \xF1", 120),
            "pan menu: Pan Menu : F4 Capture, \u2194 Move, \u00B1 | 120 lines");
  EXPECT_EQ(StatusLine("", "", 1), "graphics:  | 1 line");
}

TEST(StationStatus, FollowsTheKeyMenuDrawnLast) {
  TheScreenState = {};
  StationStatus status;
  ShownKeyMenu = "View Menu : ~CR~ End.";
  ImageLines = 480;
  EXPECT_EQ(status.Line(), "viewer: View Menu : CR End. | 480 lines");
  ShownKeyMenu = "Working : ~Please wait.~";
  EXPECT_EQ(status.Line(), "viewer: Working : Please wait. | 480 lines");
  TheScreenState = {};
}

}  // namespace
}  // namespace orvex
