// Groups: insertion order draws later views on top, makes a selectable view
// current, moves the focus with Tab, Shift-Tab and FocusNext (wrapping round
// the selectable views only), and routes keys through pre-process, focus and
// post-process.
#include "platform/tv/group.h"

#include <gtest/gtest.h>

#include "platform/tv/button.h"
#include "platform/tv/dialog.h"
#include "platform/tv/input_line.h"
#include "platform/tv/label.h"
#include "platform/tv/radio_buttons.h"
#include "platform/tv/static_text.h"
#include "tv_fixture.h"

namespace orvex::tv::test {
namespace {

// The dialog owns the views; the pointers are good only while it lives.
struct Built {
  std::unique_ptr<Dialog> dialog;
  std::vector<View*> selectable;  // in insertion order
};

// Ten selectable controls (and labels between them), as a settings dialog
// has them.
Built TenControls() {
  // The nine radio groups take indexes 0 to 8 of selectable, the FAX button is 9 and Cancel is 10.
  // The tests rely on these positions, so a control added here shifts what they expect.
  Built b;
  b.dialog = std::make_unique<Dialog>(Rect(2, 1, 78, 22), "Ten");
  for (int i = 0; i < 9; ++i) {
    // Three columns 18 apart and three rows 5 apart: for i = 7, x = 3 + 1 * 18 = 21 and y = 2 + 2
    // * 5 = 12. The label starts one column left of its group and one row above it.
    const int x = 3 + (i % 3) * 18;
    const int y = 2 + (i / 3) * 5;
    auto* r = b.dialog->Insert(std::make_unique<RadioButtons>(Rect(x, y + 1, x + 16, y + 3),
                                                              std::vector<std::string>{"a", "b"}));
    // A different context for each group lets a test tell from the status line which one has the
    // focus.
    r->help_ctx = static_cast<HelpCtx>(1070 + 2 * i);
    b.dialog->Insert(std::make_unique<Label>(Rect(x - 1, y, x + 10, y + 1), "Group", r));
    b.selectable.push_back(r);
  }
  b.selectable.push_back(
      b.dialog->Insert(std::make_unique<Button>(Rect(58, 2, 70, 4), "FAX ~1~20", 200, bfNormal)));
  b.selectable.push_back(b.dialog->Insert(
      std::make_unique<Button>(Rect(58, 5, 70, 7), " Cancel", cmCancel, bfNormal)));
  return b;
}

// Each insertion of a selectable view takes the focus over, so Cancel, the last, ends up current.
// One FocusNext wraps to the first, which is why other tests call it before they start.
TEST(FocusChain, InsertingASelectableViewMakesItCurrent) {
  Built b = TenControls();
  EXPECT_EQ(b.dialog->Current(), b.selectable.back());
  b.dialog->FocusNext();
  EXPECT_EQ(b.dialog->Current(), b.selectable.front());
}

TEST(FocusChain, AdvancedTenTimesFromTheLastRestsOnTheTenth) {
  Built b = TenControls();
  // Starting on index 10, the first step wraps to 0 and the tenth lands on 9.
  for (int i = 0; i < 10; ++i)
    b.dialog->FocusNext();
  EXPECT_EQ(b.dialog->Current(), b.selectable[9]);
  EXPECT_EQ(static_cast<Button*>(b.dialog->Current())->title(), "FAX ~1~20");
}

TEST(FocusChain, FocusSkipsHiddenAndDisabledViewsAndWraps) {
  Built b = TenControls();
  b.dialog->FocusNext();  // the first group
  // With 1 hidden and 2 disabled, the step from 0 goes to 3 and the step back returns to 0; one
  // more back wraps to the last view.
  b.selectable[1]->Hide();
  b.selectable[2]->SetState(sfDisabled, true);
  b.dialog->FocusNext();
  EXPECT_EQ(b.dialog->Current(), b.selectable[3]);
  b.dialog->FocusPrevious();
  EXPECT_EQ(b.dialog->Current(), b.selectable[0]);
  b.dialog->FocusPrevious();
  EXPECT_EQ(b.dialog->Current(), b.selectable.back());
}

TEST(FocusChain, TabShiftTabAndLabelsMoveTheFocusOnScreen) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  TestApp app;
  Built b = TenControls();
  b.dialog->FocusNext();
  View* first = b.selectable[0];
  View* second = b.selectable[1];
  term.Key(kbTab);
  term.Then([&] {
    EXPECT_TRUE(second->GetState(sfFocused));
    EXPECT_FALSE(first->GetState(sfFocused));
    // The second group's context, 1070 + 2 * 1: the status line follows the focus.
    EXPECT_EQ(app.status_line->context(), 1072);
  });
  term.Key(kbShiftTab);
  term.Then([&] { EXPECT_TRUE(first->GetState(sfFocused)); });
  // Column: dialog 2 + label 20 + 2 cells into it. Row: desktop 1 + dialog 1 + label 12. Moving
  // the grid or the dialog moves this point.
  term.Click({2 + 20 + 2, 1 + 1 + 12});  // the label of the eighth group: the group takes the focus
  term.Then([&] { EXPECT_TRUE(b.selectable[7]->GetState(sfFocused)); });
  term.Key(kbEsc);
  EXPECT_EQ(app.desktop->ExecView(b.dialog), cmCancel);
}

TEST(FocusChain, TheFocusedControlLightsItsLabel) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  TestApp app;
  Built b = TenControls();
  b.dialog->FocusNext();
  term.Then([&] {
    // The first label (row 4, from column 6) bright white on grey, the
    // second black on grey.
    EXPECT_EQ(term.At(6, 4).attr, 0x7F) << ScreenText(term);
    // The second label begins at dialog column 20, screen column 22; the cell read is two further
    // in, as for the first.
    EXPECT_EQ(term.At(24, 4).attr, 0x70);
  });
  term.Key(kbEsc);
  app.desktop->ExecView(b.dialog);
}

TEST(FocusChain, LaterViewsLieOverEarlierOnes) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  TestApp app;
  // Both go into the application itself, not the desktop, so they can cover the status row.
  // "under" shows for 71 - 57 = 14 cells before "over" takes the last 9, blanks included.
  app.Insert(std::make_unique<StaticText>(Rect(57, 24, 80, 25), "under"));
  app.Insert(std::make_unique<StaticText>(Rect(71, 24, 80, 25), "over"));
  term.Then([&] { EXPECT_EQ(term.Text(57, kStatusRow, 23), "under         over     "); });
  // Ends Run, which would otherwise go on waiting for events.
  term.Key(kbAltX);
  app.Run();
}

TEST(Routing, PreProcessFocusPostProcessInThatOrder) {
  // Writes down its name but leaves the event uncleared, so the key travels on through the later
  // phases. The log is held by reference and must outlive the views.
  struct Recorder : View {
    Recorder(std::vector<std::string>& log, std::string name, std::uint16_t opts)
        : View(Rect(0, 0, 1, 1)), log_(log), name_(std::move(name)) {
      options |= opts;
    }
    void HandleEvent(Event& event) override {
      if (event.what == evKeyDown) log_.push_back(name_);
    }
    std::vector<std::string>& log_;
    std::string name_;
  };
  std::vector<std::string> log;
  Group g(Rect(0, 0, 10, 10));
  // Inserted in the reverse of the expected order, so the result cannot come from insertion order.
  // Only "focus" is selectable, which makes it the current view without further calls.
  g.Insert(std::make_unique<Recorder>(log, "post", ofPostProcess));
  g.Insert(std::make_unique<Recorder>(log, "focus", ofSelectable));
  g.Insert(std::make_unique<Recorder>(log, "pre", ofPreProcess));
  Event e = Event::Key(kbF2);
  g.HandleEvent(e);
  EXPECT_EQ(log, (std::vector<std::string>{"pre", "focus", "post"}));
}

}  // namespace
}  // namespace orvex::tv::test
