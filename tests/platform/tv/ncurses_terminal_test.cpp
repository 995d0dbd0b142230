// The ncurses terminal on a pseudo-terminal: the application takes the
// terminal (raw mode, the alternate screen), suspending gives it back
// exactly as it was found (modes and screen), resuming takes it again, and
// the end of the application leaves it as found.
#include "platform/tv/ncurses_terminal.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "platform/tv/application.h"
#include "platform/tv/headless_terminal.h"
#include "support/pseudo_terminal.h"

namespace orvex::tv {
namespace {

termios Modes(const orvex::test::Pty& pty) {
  termios t{};
  tcgetattr(pty.slave(), &t);
  return t;
}

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag &&
         std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc));
}

// xterm's alternate screen: entered when the program takes the terminal,
// left when it gives it back.
constexpr std::string_view kEnterAlternate = "\x1b[?1049h";
constexpr std::string_view kLeaveAlternate = "\x1b[?1049l";

TEST(NcursesTerminal, SuspendAndResumeLeaveTheTerminalAsFound) {
  orvex::test::Pty pty;
  if (!pty.ok()) GTEST_SKIP() << "no pseudo-terminal on this machine";
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  ioctl(pty.slave(), TIOCSWINSZ, &size);
  const termios found = Modes(pty);
  auto terminal = MakeNcursesTerminal(pty.slave(), pty.slave(), "xterm-256color");
  ScopedTerminal use(*terminal);
  {
    Application app;
    ASSERT_TRUE(app.ScreenStarted());
    app.Redraw();
    app.UpdateScreen();
    const termios running = Modes(pty);
    EXPECT_EQ(running.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_NE(pty.Written().find(kEnterAlternate), std::string::npos);
    EXPECT_EQ(terminal->Size(), (Point{80, 25}));

    Application::Suspend();
    EXPECT_TRUE(SameModes(Modes(pty), found));
    EXPECT_NE(pty.Written().find(kLeaveAlternate), std::string::npos);

    Application::Resume();
    app.Redraw();
    app.UpdateScreen();
    EXPECT_EQ(Modes(pty).c_lflag & (ICANON | ECHO), 0u);
    EXPECT_NE(pty.Written().find(kEnterAlternate), std::string::npos);
  }
  EXPECT_TRUE(SameModes(Modes(pty), found));
  EXPECT_NE(pty.Written().find(kLeaveAlternate), std::string::npos);
}

TEST(NcursesTerminal, ARefusedTerminalLeavesTheApplicationWithoutAScreen) {
  // Output to something that is not a terminal: the video manager refuses.
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  auto terminal = MakeNcursesTerminal(pipe_fds[0], pipe_fds[1], "xterm-256color");
  ScopedTerminal use(*terminal);
  {
    Application app;
    EXPECT_FALSE(app.ScreenStarted());
    app.Run();  // returns at once
  }
  close(pipe_fds[0]);
  close(pipe_fds[1]);
}

}  // namespace
}  // namespace orvex::tv
