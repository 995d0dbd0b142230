// The ncurses terminal on a pseudo-terminal: the application takes the
// terminal (raw mode, the alternate screen), suspending gives it back
// exactly as it was found (modes and screen), resuming takes it again, and
// the end of the application leaves it as found.
#include "platform/tv/ncurses_terminal.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <string>
#include <vector>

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

// The events a terminal gives for bytes typed into it.
std::vector<Event> EventsFor(orvex::test::Pty& pty, Terminal& terminal, const std::string& bytes) {
  pty.Type(bytes);
  std::vector<Event> events;
  for (int tries = 0; tries < 20; ++tries) {
    const TerminalInput in = terminal.Read(50);
    if (in.kind == TerminalInput::Kind::kEvent) events.push_back(in.event);
    if (in.kind == TerminalInput::Kind::kNone && !events.empty()) break;
  }
  pty.Written();
  return events;
}

TEST(NcursesTerminal, KeysAndTheMouseArriveAsPcEvents) {
  orvex::test::Pty pty;
  if (!pty.ok()) GTEST_SKIP() << "no pseudo-terminal on this machine";
  const std::string locale = std::setlocale(LC_CTYPE, nullptr);
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
  auto terminal = MakeNcursesTerminal(pty.slave(), pty.slave(), "xterm-256color");
  ASSERT_TRUE(terminal->StartVideo());
  terminal->StartInput();
  // Drags are asked for besides the terminal's own mouse mode.
  EXPECT_NE(pty.Written().find("\x1b[?1002h"), std::string::npos);

  const auto keys = EventsFor(pty, *terminal, "\x1bOS\x1bx\xC3\xA9");  // F4, Alt-X, é
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0].keyDown.keyCode, kbF4);
  EXPECT_EQ(keys[1].keyDown.keyCode, kbAltX);
  EXPECT_EQ(keys[2].keyDown.keyCode, 0x82);

  // xterm's SGR mouse reports, one at a time as a hand makes them (reports
  // that arrive in one read, ncurses merges): a press at column 8, row 1
  // (counted from 1), a move with the button held, the release, a wheel
  // notch down.
  std::vector<Event> mouse;
  for (const char* report : {"\x1b[<0;8;1M", "\x1b[<32;10;3M", "\x1b[<0;10;3m", "\x1b[<65;5;5M"})
    for (const Event& e : EventsFor(pty, *terminal, report))
      mouse.push_back(e);
  ASSERT_EQ(mouse.size(), 4u);
  EXPECT_EQ(mouse[0].what, evMouseDown);
  EXPECT_EQ(mouse[0].mouse.where, (Point{7, 0}));
  EXPECT_EQ(mouse[1].what, evMouseMove);
  EXPECT_EQ(mouse[1].mouse.where, (Point{9, 2}));
  EXPECT_EQ(mouse[1].mouse.buttons, mbLeftButton);
  EXPECT_EQ(mouse[2].what, evMouseUp);
  EXPECT_EQ(mouse[3].what, evMouseWheel);
  EXPECT_EQ(mouse[3].mouse.wheel, 1);

  terminal->StopInput();
  EXPECT_NE(pty.Written().find("\x1b[?1002l"), std::string::npos);
  terminal->StopVideo();
  terminal.reset();
  std::setlocale(LC_CTYPE, locale.c_str());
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
