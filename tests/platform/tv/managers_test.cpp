// The managers and the screen: suspend and resume give the terminal back and
// take it again, a hang-up or a termination signal ends every loop, a
// terminal too small gets a message, a larger one a larger layout, the idle
// hook runs at least ten times a second without a busy loop, and only
// changed cells reach the terminal.
#include "platform/tv/managers.h"

#include <gtest/gtest.h>

#include <csignal>

#include "platform/console/console.h"

#include "platform/tv/button.h"
#include "platform/tv/desktop.h"
#include "platform/tv/dialog.h"
#include "platform/tv/input_line.h"
#include "platform/tv/tv_state.h"
#include "tv_fixture.h"

namespace orvex::tv::test {
namespace {

constexpr Command cmEpisode = 300;

// An application whose command 300 leaves the text interface as a graphics
// screen would, probing the terminal meanwhile.
class EpisodeApp : public TestApp {
 public:
  explicit EpisodeApp(std::function<void()> during) : during_(std::move(during)) {}
  void HandleEvent(Event& event) override {
    if (event.what == evCommand && event.message.command == cmEpisode) {
      Suspend();
      during_();
      Resume();
      Redraw();
      ClearEvent(event);
    }
    TestApp::HandleEvent(event);
  }
  void Idle() override {
    TestApp::Idle();
    ++idle_calls;
  }
  int idle_calls = 0;

 private:
  std::function<void()> during_;
};

TEST(Managers, SuspendGivesTheTerminalBackAndResumeTakesItAgain) {
  HeadlessTerminal term;
  term.SetOutsideRow(0, "user@host:~$ orvex");
  ScopedTerminal use(term);
  term.Then([&] { EXPECT_TRUE(RowHas(term, 0, "File")); });
  term.Key(kbF4);  // F4 Run: the status key sends 105, the menu's item too
  bool probed = false;
  EpisodeApp app([&] {
    probed = true;
    EXPECT_FALSE(term.video_on());
    EXPECT_FALSE(term.input_on());
    EXPECT_EQ(term.Row(0).substr(0, 18), "user@host:~$ orvex");
    const TvManagers& tv = Managers();
    EXPECT_FALSE(tv.memory_started || tv.video_started || tv.events_started ||
                 tv.sys_error_started);
  });
  app.PutEvent(Event::CommandEvent(cmEpisode));
  term.Then([&] {
    EXPECT_TRUE(term.video_on());
    EXPECT_TRUE(RowHas(term, 0, "File"));
    EXPECT_TRUE(RowHas(term, kStatusRow, "Alt-X Exit"));
  });
  term.Key(kbAltX);
  app.Run();
  EXPECT_TRUE(probed);
  EXPECT_EQ(term.writes_while_stopped(), 0);
  EXPECT_EQ(term.reads_while_stopped(), 0);
}

TEST(Managers, TheConsoleSuspendsTheFrameworkAndKeepsItsKeyReaderOffMeanwhile) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  console::Console& con = console::TheConsole();
  TestApp app;
  // The framework reads the keys while it runs: no second reader.
  EXPECT_FALSE(con.StartKeys());
  con.Suspend();  // what SuspendTextInterface does
  EXPECT_FALSE(term.video_on());
  EXPECT_FALSE(term.input_on());
  EXPECT_FALSE(Managers().sys_error_started || Managers().memory_started);
  con.Resume();
  EXPECT_TRUE(term.video_on());
  EXPECT_TRUE(term.input_on());
  EXPECT_FALSE(con.keys_started());
}

TEST(Managers, TheApplicationGivesTheTerminalBackAtItsEnd) {
  HeadlessTerminal term;
  term.SetOutsideRow(3, "before");
  ScopedTerminal use(term);
  term.Key(kbAltX);
  {
    TestApp app;
    EXPECT_TRUE(app.ScreenStarted());
    app.Run();
  }
  EXPECT_FALSE(term.video_on());
  EXPECT_FALSE(term.input_on());
  EXPECT_EQ(term.Row(3).substr(0, 6), "before");
}

TEST(Managers, AHangUpEndsEveryModalLoop) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  term.HangUp();
  TestApp app;
  auto d = std::make_unique<Dialog>(Rect(5, 5, 40, 15), "Open");
  d->Insert(std::make_unique<InputLine>(Rect(2, 2, 30, 3), 20));
  EXPECT_EQ(app.ExecuteDialog(std::move(d)), cmCancel);
  app.Run();  // ends at once
  EXPECT_TRUE(app.Ending());
  EXPECT_FALSE(term.ran_out());
}

TEST(Managers, ATerminationSignalEndsTheProgram) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  term.Idle(200);
  term.Then([] { std::raise(SIGTERM); });  // the system-error handler catches it
  term.Idle(200);
  TestApp app;
  app.Run();
  EXPECT_TRUE(app.Ending());
  EXPECT_FALSE(term.ran_out());
}

TEST(Managers, ATerminalTooSmallShowsOneLineAndComesBackWhenLarger) {
  HeadlessTerminal term({60, 20});
  ScopedTerminal use(term);
  term.Then([&] {
    EXPECT_EQ(term.Row(0).substr(0, 54), "Terminal too small (60 x 20): at least 80 x 25 needed.");
    EXPECT_EQ(term.Row(1), std::string(60, ' '));
    EXPECT_EQ(term.cursor_shape(), CursorShape::kHidden);
  });
  term.Key(kbF4);  // keys still work meanwhile
  term.Resize({80, 25});
  term.Then([&] {
    EXPECT_TRUE(RowHas(term, 0, "File"));
    EXPECT_TRUE(RowHas(term, kStatusRow, "Alt-X Exit"));
  });
  term.Key(kbAltX);
  TestApp app;
  EXPECT_EQ(app.size, (Point{80, 25}));
  app.Run();
  EXPECT_EQ(app.commands, (std::vector<Command>{cmRun, cmQuit}));
}

TEST(Managers, ALargerTerminalGetsALargerDesktop) {
  HeadlessTerminal term({100, 30});
  ScopedTerminal use(term);
  term.Then([&] {
    EXPECT_TRUE(RowHas(term, 29, "Alt-X Exit"));
    EXPECT_EQ(term.At(99, 28).ch, glyph::kLightShade);
  });
  term.Resize({120, 40});
  term.Then([&] {
    EXPECT_TRUE(RowHas(term, 39, "Alt-X Exit"));
    EXPECT_EQ(term.At(119, 38).ch, glyph::kLightShade);
  });
  term.Key(kbAltX);
  TestApp app;
  EXPECT_EQ(app.desktop->size, (Point{100, 28}));
  app.Run();
  EXPECT_EQ(app.desktop->size, (Point{120, 38}));
}

TEST(Managers, TheIdleHookRunsAtLeastTenTimesASecondWithoutSpinning) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  term.Idle(1000);
  term.Key(kbAltX);
  EpisodeApp app([] {});
  app.Run();
  EXPECT_GE(app.idle_calls, 10);
  EXPECT_LE(app.idle_calls, 1000 / kIdleIntervalMs + 2);
}

TEST(Managers, OnlyChangedCellsReachTheTerminal) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  long after_first = 0;
  int presents = 0;
  term.Then([&] {
    after_first = term.cells_written();
    presents = term.presents();
    EXPECT_EQ(after_first, 80 * 25);
  });
  term.Idle(500);
  term.Then([&] {
    EXPECT_EQ(term.cells_written(), after_first);  // nothing changed, nothing sent
    EXPECT_EQ(term.presents(), presents);
  });
  term.Type("x");
  term.Then([&] { EXPECT_LE(term.cells_written() - after_first, 3); });
  term.Key(kbEsc);
  TestApp app;
  auto d = std::make_unique<Dialog>(Rect(5, 5, 40, 15), "Type");
  d->Insert(std::make_unique<InputLine>(Rect(2, 2, 30, 3), 20));
  app.ExecuteDialog(std::move(d));
}

}  // namespace
}  // namespace orvex::tv::test
