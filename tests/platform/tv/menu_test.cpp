// The menu bar: titles opened by Alt + hot key, F10 and the mouse, items
// chosen by arrows, Enter, hot letters and shortcuts, and the status line
// following the item under the cursor.
#include "platform/tv/menu_bar.h"

#include <gtest/gtest.h>

#include "tv_fixture.h"

namespace orvex::tv::test {
namespace {

// Drives the menu bar from a scripted terminal and checks what it draws and which commands it
// sends. Each test first queues its keys and clicks, then builds TestApp, whose Run works through
// the queue. A callback given to Then runs between two inputs, so it sees the screen as the input
// before it left it, while the commands are compared after Run has returned. Every script ends
// with Alt-X, because that key is what ends Run.
TEST(MenuBar, DrawsTitlesInTheTopRow) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  term.Then([&] { EXPECT_EQ(term.Row(0).substr(0, 20), "  \xF0  File  Run      "); });
  term.Key(kbAltX);
  TestApp app;
  app.Run();
  EXPECT_FALSE(term.ran_out());
}

TEST(MenuBar, AltHotKeyOpensTheTitleAndEnterChoosesTheItem) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  term.Key(GetAltCode('f'));
  term.Then([&] {
    // The drop-down under "File": its frame and items.
    EXPECT_TRUE(RowHas(term, 1, "\xDA\xC4")) << term.Row(1);
    EXPECT_TRUE(RowHas(term, 2, " Open...  F3 ")) << term.Row(2);
    EXPECT_TRUE(RowHas(term, 4, "\xC3\xC4\xC4")) << term.Row(4);  // the separator
    EXPECT_TRUE(RowHas(term, kStatusRow, "Open a file"));
  });
  term.Key(kbDown);
  term.Then([&] { EXPECT_TRUE(RowHas(term, kStatusRow, "Save the file")); });
  term.Key(kbEnter);
  term.Key(kbAltX);
  TestApp app;
  app.Run();
  EXPECT_EQ(app.commands, (std::vector<Command>{cmSave, cmQuit}));
}

// The items are Open, Save, a separator and Exit, so three Downs lead from Open round to Open
// again.
TEST(MenuBar, DownSkipsSeparatorsAndWraps) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  term.Key(GetAltCode('f'));
  term.Key(kbDown);  // Save
  term.Key(kbDown);  // over the separator to Exit
  term.Then([&] { EXPECT_TRUE(RowHas(term, kStatusRow, "Leave")); });
  term.Key(kbDown);  // round to Open
  term.Key(kbEnter);
  term.Key(kbAltX);
  TestApp app;
  app.Run();
  EXPECT_EQ(app.commands.front(), cmOpen);
}

TEST(MenuBar, PlainHotLetterInsideTheDropDownChooses) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  term.Key(GetAltCode('f'));
  term.Type("s");
  term.Key(kbAltX);
  TestApp app;
  app.Run();
  EXPECT_EQ(app.commands.front(), cmSave);
}

TEST(MenuBar, F10OpensTheBarWithTheMenuHintAndLeftRightMove) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  term.Key(kbF10);
  term.Then([&] {
    EXPECT_TRUE(RowHas(term, kStatusRow, "Select menu"));
    EXPECT_TRUE(RowHas(term, kStatusRow, "F10 Menu"));
    // The first title is highlighted: black on green, its hot key red.
    EXPECT_EQ(term.At(1, 0).attr, 0x20);
    EXPECT_EQ(term.At(2, 0).attr, 0x24);
  });
  // The bar starts on the \xF0 title, with File and Run after it: two Rights reach Run, and Down
  // opens its drop-down.
  term.Key(kbRight);
  term.Key(kbRight);
  term.Key(kbDown);
  term.Then([&] { EXPECT_TRUE(RowHas(term, kStatusRow, "Run it")); });
  term.Key(kbEnter);
  term.Key(kbAltX);
  TestApp app;
  app.Run();
  // F10 arrives as a command of its own, so cmMenu is recorded before the item's cmRun; opening a
  // title by Alt and its letter records none.
  EXPECT_EQ(app.commands, (std::vector<Command>{cmMenu, cmRun, cmQuit}));
}

TEST(MenuBar, RightInADropDownMovesToTheNextTitleAndEscGoesBackToTheBar) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  term.Key(GetAltCode('f'));
  term.Key(kbRight);
  term.Then([&] { EXPECT_TRUE(RowHas(term, 2, "Run now")); });
  // The first Esc closes only the drop-down and leaves the bar active; the second leaves the bar.
  term.Key(kbEsc);
  term.Then([&] {
    EXPECT_FALSE(RowHas(term, 2, "Run now"));
    EXPECT_TRUE(RowHas(term, kStatusRow, "Select menu"));
  });
  term.Key(kbEsc);
  term.Then([&] { EXPECT_FALSE(RowHas(term, kStatusRow, "Select menu")); });
  term.Key(kbAltX);
  TestApp app;
  app.Run();
  EXPECT_EQ(app.commands, (std::vector<Command>{cmQuit}));
}

TEST(MenuBar, ShortcutsWorkWithAndWithoutAnOpenMenu) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  term.Key(kbF3);  // a menu shortcut only
  term.Key(GetAltCode('r'));
  term.Key(kbF3);  // from inside the Run drop-down
  term.Key(kbAltX);
  TestApp app;
  app.Run();
  // F3 belongs to Open under File, yet it gives cmOpen while the Run drop-down is open too:
  // shortcuts are not limited to the open title.
  EXPECT_EQ(app.commands, (std::vector<Command>{cmOpen, cmOpen, cmQuit}));
}

TEST(MenuBar, AltXInsideAnOpenMenuQuitsThroughTheStatusLine) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  term.Key(GetAltCode('f'));
  term.Then([&] { EXPECT_TRUE(RowHas(term, kStatusRow, "Alt-X Exit")); });
  // No Esc comes first, so this one key has to end the menu as well as the program.
  term.Key(kbAltX);
  TestApp app;
  app.Run();
  EXPECT_EQ(app.commands, (std::vector<Command>{cmQuit}));
  EXPECT_FALSE(term.ran_out());
}

TEST(MenuBar, MouseOpensATitleAndChoosesAnItem) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  // The title row has File in columns 5 to 8, so column 7 hits it. The drop-down has its frame in
  // row 1 and Open in row 2, which puts Save in row 3.
  term.Click({7, 0});  // "File"
  term.Then([&] { EXPECT_TRUE(RowHas(term, 3, "Save")); });
  term.Click({9, 3});  // "Save"
  term.Key(kbAltX);
  TestApp app;
  app.Run();
  EXPECT_EQ(app.commands.front(), cmSave);
}

TEST(MenuBar, AClickOutsideClosesTheMenu) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  term.Key(GetAltCode('f'));
  // This cell lies well away from the drop-down; the click must close it without choosing an item,
  // hence cmQuit alone below.
  term.Click({60, 15});
  term.Then([&] { EXPECT_FALSE(RowHas(term, 2, "Open")); });
  term.Key(kbAltX);
  TestApp app;
  app.Run();
  EXPECT_EQ(app.commands, (std::vector<Command>{cmQuit}));
}

}  // namespace
}  // namespace orvex::tv::test
