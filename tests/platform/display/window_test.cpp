/*
 * Runs the display's window output on SDL and checks the keys and the window's life. The tests
 * push events into SDL's queue, call Refresh, which handles them, and read the resulting BIOS key
 * from the machine. The fixture enters graphics first, because the window exists during an
 * episode. SDL picks its video driver from an environment variable, so that is set before the
 * display is made and removed afterwards.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "display_test_machine.h"
#include "platform/display/station_display.h"

namespace orvex::display {
namespace {

// The window code runs on SDL's dummy video driver, which needs no display.
class WindowDisplay : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    display_ = std::make_unique<StationDisplay>(m_.machine, m_.card, GraphicsOutput::kWindow,
                                                m_.no_terminal);
    m_.EnterGraphics();
    display_->Refresh();
    if (!display_->window_open()) {
      GTEST_SKIP() << "SDL cannot open a window on its dummy driver: " << display_->window_error();
    }
  }
  void TearDown() override {
    // The display refers to the machine, the card and the console in m_, and it goes first, while
    // the dummy driver is still selected.
    display_.reset();
    unsetenv("SDL_VIDEODRIVER");
  }

  // Fills in the scancode and leaves the keysym's other fields zero, so the tests depend on key
  // positions and not on a keyboard layout.
  static void PushKey(SDL_Scancode code, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = code;
    SDL_PushEvent(&event);
  }
  static void PushWindowEvent(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(id);
    SDL_PushEvent(&event);
  }

  DisplayTestMachine m_;
  std::unique_ptr<StationDisplay> display_;
};

TEST_F(WindowDisplay, GreyAndKeypadKeysArriveAsTheirScanCodes) {
  PushKey(SDL_SCANCODE_UP, true);
  PushKey(SDL_SCANCODE_UP, false);
  display_->Refresh();
  EXPECT_EQ(m_.TakeBiosKey(), 0x4800);
  PushKey(SDL_SCANCODE_F4, true);
  PushKey(SDL_SCANCODE_F4, false);
  display_->Refresh();
  EXPECT_EQ(m_.TakeBiosKey(), 0x3E00);
  // Shift goes down before F1 and up after it, so the key word is 5400h for Shift+F1 and not
  // 3B00h.
  PushKey(SDL_SCANCODE_LSHIFT, true);
  PushKey(SDL_SCANCODE_F1, true);
  PushKey(SDL_SCANCODE_F1, false);
  PushKey(SDL_SCANCODE_LSHIFT, false);
  display_->Refresh();
  EXPECT_EQ(m_.TakeBiosKey(), 0x5400);
  PushKey(SDL_SCANCODE_A, true);
  PushKey(SDL_SCANCODE_A, false);
  display_->Refresh();
  EXPECT_EQ(m_.TakeBiosKey(), 0x1E61);
}

TEST_F(WindowDisplay, LosingTheFocusReleasesHeldKeys) {
  PushKey(SDL_SCANCODE_LSHIFT, true);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  display_->Refresh();
  m_.TakeBiosKey();
  // The low two bits of the BIOS keyboard flags are right and left Shift. No key-up event was
  // pushed, so the focus loss must have cleared them.
  EXPECT_EQ(m_.machine.bios_data().keyboard_flags() & 0x03, 0);
  PushKey(SDL_SCANCODE_A, true);
  PushKey(SDL_SCANCODE_A, false);
  display_->Refresh();
  EXPECT_EQ(m_.TakeBiosKey(), 0x1E61);  // lower case: Shift is up again
}

TEST_F(WindowDisplay, ClosingTheWindowTypesEsc) {
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  display_->Refresh();
  // The word for Esc: scan code 01h, character 1Bh.
  EXPECT_EQ(m_.TakeBiosKey(), 0x011B);
}

TEST_F(WindowDisplay, TheWindowGoesWithTheEpisode) {
  m_.EnterText();
  display_->Refresh();
  EXPECT_FALSE(display_->window_open());
  EXPECT_FALSE(display_->in_episode());
  m_.EnterGraphics();
  display_->Refresh();
  EXPECT_TRUE(display_->window_open());
}

TEST(WindowChoice, HeadlessNeverOpensAWindow) {
  // The dummy driver is selected so that a missing display cannot be the reason why no window
  // opens.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  DisplayTestMachine m;
  StationDisplay display(m.machine, m.card, GraphicsOutput::kHeadless, m.no_terminal);
  m.EnterGraphics();
  display.Refresh();
  EXPECT_TRUE(display.in_episode());
  EXPECT_FALSE(display.window_open());
  unsetenv("SDL_VIDEODRIVER");
}

TEST(WindowChoice, AWindowThatCannotOpenFallsBackToHeadless) {
  // SDL fails to start its video with a driver name it does not know. The episode must go on
  // without a window, with the reason kept in window_error.
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  DisplayTestMachine m;
  StationDisplay display(m.machine, m.card, GraphicsOutput::kWindow, m.no_terminal);
  m.EnterGraphics();
  display.Refresh();
  EXPECT_TRUE(display.in_episode());
  EXPECT_FALSE(display.window_open());
  EXPECT_FALSE(display.window_error().empty());
  unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
}  // namespace orvex::display
