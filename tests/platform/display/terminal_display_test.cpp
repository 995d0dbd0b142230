// The graphics screens drawn in the terminal the program runs in, with a
// pseudo-terminal as that terminal: what the display asks it, what it draws
// there as the frame changes, and the terminal given back. No real terminal
// is needed; the terminal's answers are typed in before they are asked for.
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "display_test_machine.h"
#include "platform/console/plain_terminal.h"
#include "platform/display/station_display.h"
#include "support/pseudo_terminal.h"
#include "support/scoped_env.h"

namespace orvex::display {
namespace {

constexpr std::uint32_t kVideoMemory = 0xA0000;
constexpr int kBytesPerRow = 80;
// Long enough for the next look, after a whole picture too.
constexpr pc::MachineTime kLater = 2 * pc::kNanosPerSecond;

class TerminalDisplay : public testing::Test {
 protected:
  void SetUp() override {
    if (!pty_.ok()) GTEST_SKIP() << "no pseudo-terminal here";
    Resize(100, 40, 1000, 800);
    output_ = fdopen(dup(pty_.slave()), "w");
    ASSERT_NE(output_, nullptr);
    console_ = std::make_unique<console::Console>(std::make_unique<console::PlainTerminal>(
        console::TerminalStreams{pty_.slave(), output_, output_}));
  }
  void TearDown() override {
    display_.reset();
    console_.reset();
    if (output_) std::fclose(output_);
  }

  void Start(DisplayChoice choice) {
    display_ = std::make_unique<StationDisplay>(m_.machine, m_.card, choice, *console_);
  }
  void Resize(int columns, int rows, int width_px, int height_px) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(columns);
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_xpixel = static_cast<unsigned short>(width_px);
    ws.ws_ypixel = static_cast<unsigned short>(height_px);
    ASSERT_EQ(ioctl(pty_.slave(), TIOCSWINSZ, &ws), 0);
  }
  // A while later, one refresh.
  void Later() {
    m_.machine.Spend(kLater);
    display_->Refresh();
  }
  // Page row y white, through the card's memory (mode 12h writes all planes).
  void WhiteRow(int y) {
    for (int i = 0; i < kBytesPerRow; ++i)
      m_.machine.WriteMemory(kVideoMemory + static_cast<std::uint32_t>(y * kBytesPerRow + i), 0xFF);
  }
  // What the terminal has been sent, once it has taken all of it (a picture
  // can be more than the pseudo-terminal holds at once).
  std::string Drain() {
    std::string taken = pty_.Written();
    while (console_->unsent() > 0) {
      console_->Flush(0);
      taken += pty_.Written();
    }
    return taken;
  }
  // Every page row a pattern of its own: a picture that costs many bytes.
  void Pattern() {
    for (int y = 0; y < 480; ++y)
      for (int i = 0; i < kBytesPerRow; ++i)
        m_.machine.WriteMemory(kVideoMemory + static_cast<std::uint32_t>(y * kBytesPerRow + i),
                               static_cast<std::uint8_t>(i * 37 + y * 11));
  }
  const TerminalPicture& Picture() const { return display_->terminal_screen()->picture(); }

  test_env::ScopedEnv term_{"TERM", "xterm"};
  test_env::ScopedEnv no_x_{"DISPLAY", std::nullopt};
  test_env::ScopedEnv no_wayland_{"WAYLAND_DISPLAY", std::nullopt};
  test_env::ScopedEnv no_sdl_{"SDL_VIDEODRIVER", std::nullopt};
  DisplayTestMachine m_;
  test::Pty pty_;
  std::FILE* output_ = nullptr;
  std::unique_ptr<console::Console> console_;
  std::unique_ptr<StationDisplay> display_;
};

TEST_F(TerminalDisplay, ATerminalThatSaysSixelGetsTheFrameAsSixelImages) {
  Start({GraphicsOutput::kTerminal, std::nullopt});
  pty_.Type("\x1b[?63;1;2;4;6;9;15;22c");  // xterm -ti vt340's device attributes
  m_.EnterGraphics();
  display_->Refresh();
  ASSERT_NE(display_->terminal_screen(), nullptr);
  EXPECT_EQ(display_->terminal_graphics(), TerminalGraphics::kSixel);
  const std::string drawn = Drain();
  // (The answer typed ahead may come back first as an echo.)
  EXPECT_NE(drawn.find(std::string(kTerminalGraphicsQuery)), std::string::npos);
  EXPECT_NE(drawn.find("\x1b[?1049h"), std::string::npos);  // the alternate screen
  EXPECT_NE(drawn.find("\x1bP0;1;0q"), std::string::npos);
  EXPECT_TRUE(Picture().last_whole());

  // A capture's new row: one band, no more than two cell rows.
  WhiteRow(200);
  Later();
  ASSERT_EQ(Picture().last_bands().size(), 1u);
  EXPECT_LE(Picture().last_bands()[0].end - Picture().last_bands()[0].first, 2);
  EXPECT_NE(Drain().find("\x1bP"), std::string::npos);
  Later();  // nothing changed, nothing drawn
  EXPECT_EQ(pty_.Written(), "");

  m_.EnterText();
  display_->Refresh();
  EXPECT_EQ(display_->terminal_screen(), nullptr);
  const std::string end = pty_.Written();
  ASSERT_GE(end.size(), 8u);
  EXPECT_EQ(end.substr(end.size() - 8), "\x1b[?1049l");  // the text screen as it was
  EXPECT_TRUE(pty_.Canonical());
}

TEST_F(TerminalDisplay, TheWayIsAskedOnceAndAChosenWayIsNotAskedAtAll) {
  Start({GraphicsOutput::kTerminal, std::nullopt});
  pty_.Type("\x1b_Gi=31;OK\x1b\\\x1b[?62;c");
  m_.EnterGraphics();
  display_->Refresh();
  EXPECT_EQ(display_->terminal_graphics(), TerminalGraphics::kKitty);
  Drain();
  m_.EnterText();
  display_->Refresh();
  Drain();
  m_.EnterGraphics();  // the next episode: the answer still holds
  display_->Refresh();
  EXPECT_EQ(Drain().find(std::string(kTerminalGraphicsQuery)), std::string::npos);
  EXPECT_EQ(display_->terminal_graphics(), TerminalGraphics::kKitty);
  m_.EnterText();
  display_->Refresh();
  Drain();

  display_.reset();
  const test_env::ScopedEnv direct("COLORTERM", "truecolor");
  Start({GraphicsOutput::kTerminal, TerminalGraphics::kSymbols});
  m_.EnterGraphics();
  display_->Refresh();
  EXPECT_EQ(display_->terminal_graphics(), TerminalGraphics::kSymbols);
  const std::string drawn = Drain();
  EXPECT_EQ(drawn.find(std::string(kTerminalGraphicsQuery)), std::string::npos);
  EXPECT_NE(drawn.find("38;2;0;0;0"), std::string::npos) << "black in direct colour";
}

TEST_F(TerminalDisplay, AResizeDrawsThePictureAgainInTheNewSize) {
  Start({GraphicsOutput::kTerminal, TerminalGraphics::kSymbols});
  m_.EnterGraphics();
  display_->Refresh();
  const PictureLayout before = Picture().layout();
  Resize(60, 20, 0, 0);
  Later();
  EXPECT_TRUE(Picture().last_whole());
  EXPECT_NE(Picture().layout(), before);
  // No pixels told: cells of 10 x 20 taken, and 19 rows of them hold 506 x 379.
  EXPECT_EQ(Picture().layout().rows, 18);
  EXPECT_EQ(Picture().layout().columns, 50);
}

TEST_F(TerminalDisplay, KeysTypedInTheTerminalReachTheScreensButItsAnswerDoesNot) {
  Start({GraphicsOutput::kTerminal, std::nullopt});
  pty_.Type("\x1b[?62;c");  // no sixel: colour cells
  m_.EnterGraphics();
  display_->Refresh();
  EXPECT_EQ(display_->terminal_graphics(), TerminalGraphics::kSymbols);
  EXPECT_EQ(m_.TakeBiosKey(), 0);  // the answer typed nothing
  pty_.Type("\x1b[A");
  std::uint16_t key = 0;
  for (int attempt = 0; attempt < 1000 && key == 0; ++attempt) {
    display_->Refresh();
    key = m_.TakeBiosKey();
  }
  EXPECT_EQ(key, 0x4800);  // Up
}

// Typed in the terminal while the window has the keyboard, a key must not
// wait there until the window has gone (Esc Alt-X typed during a capture
// once ended the station afterwards).
TEST_F(TerminalDisplay, KeysTypedInTheTerminalReachTheScreensWhileAWindowIsOpen) {
  const test_env::ScopedEnv dummy("SDL_VIDEODRIVER", "dummy");
  Start({GraphicsOutput::kWindow, std::nullopt});
  m_.EnterGraphics();
  display_->Refresh();
  if (!display_->window_open()) GTEST_SKIP() << "no window on SDL's dummy driver";
  EXPECT_TRUE(display_->terminal_keys_active());
  pty_.Type("x");
  std::uint16_t key = 0;
  for (int attempt = 0; attempt < 1000 && key == 0; ++attempt) {
    display_->Refresh();
    key = m_.TakeBiosKey();
  }
  EXPECT_EQ(key, 0x2D78);
  m_.EnterText();
  display_->Refresh();
  EXPECT_TRUE(pty_.Canonical());
}

// At most ten looks a second; after a large picture, only the lowest
// changed cell row is drawn until the picture has had its share of the
// terminal's 96 KB a second, then the rest.
TEST_F(TerminalDisplay, DrawingKeepsToTenTimesASecondAndTheTerminalsShare) {
  Start({GraphicsOutput::kTerminal, TerminalGraphics::kSymbols});
  m_.EnterGraphics();
  display_->Refresh();
  Drain();
  Later();
  const int draws = display_->terminal_screen()->draws();
  WhiteRow(100);
  m_.machine.Spend(50 * pc::kNanosPerMilli);
  display_->Refresh();
  EXPECT_EQ(display_->terminal_screen()->draws(), draws);  // too soon
  Later();
  EXPECT_EQ(display_->terminal_screen()->draws(), draws + 1);

  Pattern();  // a whole new picture of many bytes
  Later();
  const std::size_t whole = Drain().size();
  ASSERT_GT(whole, 96'000u / 5) << "a picture larger than a fifth of a second's share";
  WhiteRow(100);
  WhiteRow(300);
  m_.machine.Spend(100 * pc::kNanosPerMilli);
  display_->Refresh();
  ASSERT_EQ(Picture().last_bands().size(), 1u);  // the lower row only
  const RowSpan lower = Picture().last_bands()[0];
  EXPECT_EQ(lower.end - lower.first, 1);
  m_.machine.Spend(static_cast<pc::MachineTime>(whole) * pc::kNanosPerSecond / 96'000);
  display_->Refresh();
  ASSERT_EQ(Picture().last_bands().size(), 1u);  // now the upper one
  EXPECT_LT(Picture().last_bands()[0].end, lower.first);
}

TEST_F(TerminalDisplay, WhenNoWindowOpensThePicturesAreDrawnInTheTerminal) {
  const test_env::ScopedEnv gone("DISPLAY", ":65000");  // no X server there
  Start({GraphicsOutput::kAuto, TerminalGraphics::kSymbols});
  m_.EnterGraphics();
  display_->Refresh();
  EXPECT_FALSE(display_->window_open());
  EXPECT_EQ(display_->window_error(), "no X server at :65000");
  EXPECT_NE(display_->terminal_screen(), nullptr);
}

TEST_F(TerminalDisplay, WithoutAScreenOneStatusLineFollowsTheScreens) {
  Start({GraphicsOutput::kHeadless, std::nullopt});
  std::string status = "capture: Capture Menu | 0 lines";
  display_->SetStatusSource([&] { return status; });
  m_.EnterGraphics();
  display_->Refresh();
  EXPECT_EQ(display_->terminal_screen(), nullptr);
  EXPECT_NE(pty_.Written().find("\r\x1b[Kcapture: Capture Menu | 0 lines"), std::string::npos);
  status = "pan menu: Pan Menu | 120 lines";
  Later();
  EXPECT_EQ(pty_.Written(), "\r\x1b[Kpan menu: Pan Menu | 120 lines");
  Later();  // the same line is not written again
  EXPECT_EQ(pty_.Written(), "");
  m_.EnterText();
  display_->Refresh();
  EXPECT_EQ(pty_.Written(), "\r\n");
}

TEST_F(TerminalDisplay, TheStatusLineIsCutToTheTerminalsWidth) {
  Resize(20, 10, 0, 0);
  Start({GraphicsOutput::kHeadless, std::nullopt});
  display_->SetStatusSource(
      [] { return std::string("pan menu: \u2194 Move, Undo, Save | 9 lines"); });
  m_.EnterGraphics();
  display_->Refresh();
  EXPECT_EQ(pty_.Written(), "\r\x1b[Kpan menu: \u2194 Move, U");  // 19 characters
}

TEST_F(TerminalDisplay, ADumbTerminalGetsNoPictureButTheStatusLine) {
  const test_env::ScopedEnv dumb("TERM", "dumb");
  Start({GraphicsOutput::kAuto, std::nullopt});
  display_->SetStatusSource([] { return std::string("viewer: View Menu | 10 lines"); });
  m_.EnterGraphics();
  display_->Refresh();
  EXPECT_EQ(display_->terminal_screen(), nullptr);
  EXPECT_NE(pty_.Written().find("viewer: View Menu | 10 lines"), std::string::npos);
}

}  // namespace
}  // namespace orvex::display
