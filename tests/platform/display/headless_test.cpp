/*
 * Checks that a display with no window still follows the card's video mode, passes typed keys to
 * the emulated keyboard and can write its frame as a PNG. Typed bytes go from a pseudo-terminal
 * through a console to the display, whose Refresh moves them on to the machine, where the BIOS key
 * read picks them up. The machine and the console must outlive the display built on them, so they
 * are declared first.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "display_test_machine.h"
#include "platform/console/plain_terminal.h"
#include "platform/display/station_display.h"
#include "support/pseudo_terminal.h"

namespace orvex::display {
namespace {

// A console whose keys come from `fd`, with no text screen or progress line.
console::Console KeysFrom(int fd) {
  return console::Console(
      std::make_unique<console::PlainTerminal>(console::TerminalStreams{fd, nullptr, nullptr}));
}

// Reads until the typed bytes have crossed the pty (it has no fixed delay).
std::uint16_t WaitForKey(DisplayTestMachine& m, StationDisplay& display) {
  // Each attempt refreshes before it reads, since the refresh brings the bytes in and TakeBiosKey
  // then idles the machine until they arrive. The bound turns a lost key into a result of 0 rather
  // than a hang.
  for (int attempt = 0; attempt < 1000; ++attempt) {
    display.Refresh();
    if (const std::uint16_t key = m.TakeBiosKey()) return key;
  }
  return 0;
}

TEST(HeadlessDisplay, FollowsTheGraphicsEpisodesOfTheCard) {
  DisplayTestMachine m;
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  {
    // The inner scope destroys the display, then its console, before the pipe they read from is
    // closed.
    console::Console keys = KeysFrom(pipe_fds[0]);
    StationDisplay display(m.machine, m.card, GraphicsOutput::kHeadless, keys);
    display.Refresh();
    EXPECT_FALSE(display.in_episode());
    m.EnterGraphics();
    display.Refresh();
    EXPECT_TRUE(display.in_episode());
    EXPECT_FALSE(display.window_open());
    EXPECT_FALSE(display.terminal_keys_active());  // a pipe is no terminal
    m.EnterText();
    display.Refresh();
    EXPECT_FALSE(display.in_episode());
  }
  close(pipe_fds[0]);
  close(pipe_fds[1]);
}

TEST(HeadlessDisplay, RefreshesFromTheMachinesBusyWaits) {
  DisplayTestMachine m;
  StationDisplay display(m.machine, m.card, GraphicsOutput::kHeadless, m.no_terminal);
  m.EnterGraphics();
  // No Refresh call here: the idle pass alone must make the display notice graphics mode.
  m.machine.Idle();  // the first pass always refreshes
  EXPECT_TRUE(display.in_episode());
}

TEST(HeadlessDisplay, TerminalKeysReachTheKeyboardDuringAnEpisodeOnly) {
  test::Pty pty;
  if (!pty.ok()) GTEST_SKIP() << "no pseudo-terminal here";
  DisplayTestMachine m;
  console::Console keys = KeysFrom(pty.slave());
  StationDisplay display(m.machine, m.card, GraphicsOutput::kHeadless, keys);
  pty.Type("x");
  display.Refresh();
  EXPECT_EQ(m.TakeBiosKey(), 0);  // text mode: the terminal is not ours
  m.EnterGraphics();
  display.Refresh();
  ASSERT_TRUE(display.terminal_keys_active());
  EXPECT_FALSE(pty.Canonical());
  // What was typed ahead waits in the terminal and arrives now.
  EXPECT_EQ(WaitForKey(m, display), 0x2D78);
  pty.Type("\x1b[A");
  // A key's word holds the scan code in the high byte and the character in the low one: x gave
  // 0x2D and 0x78, while Up has no character and leaves 0x00.
  EXPECT_EQ(WaitForKey(m, display), 0x4800);  // Up
  pty.Type("\x1bOS");
  EXPECT_EQ(WaitForKey(m, display), 0x3E00);  // F4
  pty.Type("\x1b[1;2P");
  EXPECT_EQ(WaitForKey(m, display), 0x5400);  // Shift+F1
  pty.Type("A");
  EXPECT_EQ(WaitForKey(m, display), 0x1E41);
  m.EnterText();
  display.Refresh();
  EXPECT_FALSE(display.terminal_keys_active());
  EXPECT_TRUE(pty.Canonical());  // the terminal is back as it was
}

TEST(Screenshot, WritesTheFrameTheMonitorShows) {
  DisplayTestMachine m;
  m.EnterGraphics();
  const std::string path =
      (std::filesystem::temp_directory_path() / "orvex-screenshot-test.png").string();
  const SnapshotResult result = WriteScreenshot(m.card, path);
  ASSERT_TRUE(result.ok) << result.message;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  unsigned char header[24] = {};
  ASSERT_EQ(std::fread(header, 1, sizeof header, f), sizeof header);
  std::fclose(f);
  std::filesystem::remove(path);
  // A PNG starts with an 8-byte signature whose second byte is P. The IHDR length and type take 8
  // more, so width fills bytes 16 to 19 and height 20 to 23; the low two bytes are enough, 640
  // being 2 * 256 + 128.
  EXPECT_EQ(header[1], 'P');
  // IHDR: width 640, height 480, big-endian.
  EXPECT_EQ((header[18] << 8) | header[19], 640);
  EXPECT_EQ((header[22] << 8) | header[23], 480);
}

TEST(Screenshot, ReportsAPathThatCannotBeWritten) {
  DisplayTestMachine m;
  EXPECT_FALSE(WriteScreenshot(m.card, "/nonexistent-dir/x.png").ok);
}

TEST(GraphicsOutput, ParsesTheThreeChoices) {
  GraphicsOutput output = GraphicsOutput::kAuto;
  EXPECT_TRUE(ParseGraphicsOutput("headless", output));
  EXPECT_EQ(output, GraphicsOutput::kHeadless);
  EXPECT_TRUE(ParseGraphicsOutput("window", output));
  EXPECT_EQ(output, GraphicsOutput::kWindow);
  // Parsed after another choice, because output began as kAuto and a parse that stored nothing
  // would go unnoticed.
  EXPECT_TRUE(ParseGraphicsOutput("auto", output));
  EXPECT_EQ(output, GraphicsOutput::kAuto);
  EXPECT_FALSE(ParseGraphicsOutput("sdl", output));
  EXPECT_EQ(output, GraphicsOutput::kAuto);
  EXPECT_TRUE(ParseGraphicsOutput("terminal", output));
  EXPECT_EQ(output, GraphicsOutput::kTerminal);
}

}  // namespace
}  // namespace orvex::display
