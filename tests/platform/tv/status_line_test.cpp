// The status line: keys chosen by the help context of the view in focus,
// through ordered ranges; hints from Hint(context); radio buttons report
// their context plus the item under the cursor; a context-0 view in a dialog
// reports the dialog's; status keys reach the status line before the view
// in focus, also inside modal dialogs.
#include "platform/tv/status_line.h"

#include <gtest/gtest.h>

#include "platform/tv/button.h"
#include "platform/tv/dialog.h"
#include "platform/tv/input_line.h"
#include "platform/tv/radio_buttons.h"
#include "tv_fixture.h"

namespace orvex::tv::test {
namespace {

std::string StatusRow(const HeadlessTerminal& term) {
  return term.Row(kStatusRow);
}

TEST(StatusLine, MainScreenShowsTheKeysOfItsContext) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  term.Then([&] {
    EXPECT_EQ(StatusRow(term).substr(0, 30), " Alt-X Exit  F4 Run  F10 Menu ");
    // The key names in the shortcut colour (red on grey), the rest black on grey.
    EXPECT_EQ(term.At(1, kStatusRow).attr, 0x74);
    EXPECT_EQ(term.At(7, kStatusRow).attr, 0x70);
  });
  term.Key(kbF4);
  term.Key(kbAltX);
  TestApp app;
  app.Run();
  EXPECT_EQ(app.commands, (std::vector<Command>{cmRun, cmQuit}));
}

TEST(StatusLine, AClickOnAKeySendsItsCommand) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  term.Click({14, kStatusRow});  // "F4 Run"
  term.Click({3, kStatusRow});   // "Alt-X Exit"
  TestApp app;
  app.Run();
  EXPECT_EQ(app.commands, (std::vector<Command>{cmRun, cmQuit}));
}

// A dialog whose controls carry the contexts of the test status line: a
// radio group 1060 (items 1060, 1061), an input line 1100 (Esc range), a
// button with context 0, OK 1500 and Cancel 1501; the dialog's own 1300.
std::unique_ptr<Dialog> ContextDialog(RadioButtons** radio = nullptr) {
  auto d = std::make_unique<Dialog>(Rect(10, 3, 60, 18), "Contexts");
  d->help_ctx = 1300;
  auto* r = d->Insert(
      std::make_unique<RadioButtons>(Rect(3, 2, 20, 4), std::vector<std::string>{"One", "Two"}));
  r->help_ctx = 1060;
  d->Insert(std::make_unique<InputLine>(Rect(3, 5, 30, 6), 20))->help_ctx = 1100;
  d->Insert(std::make_unique<Button>(Rect(3, 7, 15, 9), "~P~lain", 200, bfNormal));
  d->Insert(std::make_unique<Button>(Rect(3, 10, 15, 12), " O~k~", cmOK, bfNormal))->help_ctx =
      1500;
  d->Insert(std::make_unique<Button>(Rect(20, 10, 32, 12), " Cancel", cmCancel, bfNormal))
      ->help_ctx = 1501;
  d->FocusNext();
  if (radio != nullptr) *radio = r;
  return d;
}

TEST(StatusLine, KeysAndHintsFollowTheFocusThroughADialog) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  struct Step {
    KeyCode key;
    std::string keys;  // the start of the status row
    std::string hint;
  };
  const std::vector<Step> steps = {
      {kbNoKey, " ESC Cancel ", "First item"},   // the radio group: 1060
      {kbDown, " ESC Cancel ", "Second item"},   // its cursor on the second item: 1061
      {kbTab, " ESC Cancel ", ""},               // the input line, 1100: no hint
      {kbTab, " Ins Insert ", "Edit the list"},  // a context-0 button: the dialog's 1300
      {kbTab, " \x11\xC4\xD9 ", "Accept"},       // OK, 1500
      {kbTab, " ESC ", "Close the box"},         // Cancel, 1501
  };
  for (const Step& step : steps) {
    if (step.key != kbNoKey) term.Key(step.key);
    term.Then([&term, step] {
      EXPECT_EQ(StatusRow(term).substr(0, step.keys.size()), step.keys) << step.hint;
      if (step.hint.empty()) {
        EXPECT_EQ(StatusRow(term).find('\xB3'), std::string::npos) << StatusRow(term);
      } else {
        EXPECT_NE(StatusRow(term).find("\xB3 " + step.hint), std::string::npos) << StatusRow(term);
      }
    });
  }
  term.Key(kbEsc);  // on Cancel's context the status key Esc cancels
  term.Key(kbAltX);
  TestApp app;
  const Command result = app.ExecuteDialog(ContextDialog());
  EXPECT_EQ(result, cmCancel);
  app.Run();
}

TEST(StatusLine, EnterIsTheOkKeyOnlyWhereTheContextOffersIt) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  term.Key(kbEnter);  // on the radio group (1060): no status key, no default button
  term.Key(kbTab);
  term.Key(kbTab);
  term.Key(kbTab);  // OK (1500)
  term.Key(kbEnter);
  TestApp app;
  EXPECT_EQ(app.ExecuteDialog(ContextDialog()), cmOK);
  EXPECT_TRUE(term.script_done());
}

TEST(StatusLine, AltXIsNoStatusKeyInsideADialog) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  term.Key(kbAltX);  // nothing in context 1060
  term.Then([&] { EXPECT_TRUE(RowHas(term, 4, "Contexts")); });
  term.Key(kbEsc);
  TestApp app;
  EXPECT_EQ(app.ExecuteDialog(ContextDialog()), cmCancel);
  EXPECT_EQ(app.commands, std::vector<Command>{});
}

TEST(StatusLine, UnknownContextShowsNoKeysAndNoHint) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  term.Then([&] { EXPECT_EQ(StatusRow(term), std::string(80, ' ')); });
  term.Key(kbEsc);
  TestApp app;
  auto d = std::make_unique<Dialog>(Rect(10, 3, 50, 12), "No context");
  d->Insert(std::make_unique<Button>(Rect(3, 3, 13, 5), "O~K~", cmOK, bfDefault));
  EXPECT_EQ(app.ExecuteDialog(std::move(d)), cmCancel);
}

}  // namespace
}  // namespace orvex::tv::test
