// List boxes with scroll bars: the focus moves by keys, clicks, drags and
// the wheel; the list scrolls to keep it in sight; the scroll bar follows
// and leads; several columns; the range keeps the focus within it; history
// lists by number.
#include "platform/tv/list_box.h"

#include <gtest/gtest.h>

#include "platform/tv/dialog.h"
#include "platform/tv/history.h"
#include "platform/tv/input_line.h"
#include "platform/tv/scroll_bar.h"
#include "tv_fixture.h"

namespace orvex::tv::test {
namespace {

// Makes each text from its index, so a test knows what a row must show from its number alone.
class Words : public Collection {
 public:
  explicit Words(int n) : n_(n) {}
  std::size_t Count() const override { return static_cast<std::size_t>(n_); }
  std::string ItemText(std::size_t i) const override { return "item " + std::to_string(i); }

 private:
  int n_;
};

// The dialog owns both views; list and bar are for looking at them while it lives.
struct ListDialog {
  std::unique_ptr<Dialog> dialog;
  ListBox* list = nullptr;
  ScrollBar* bar = nullptr;
};

// A one-column list of 5 rows at dialog (2,2), global (12, 5), with its
// vertical bar at column 24; or two columns with a horizontal bar below.
ListDialog MakeList(const Collection* words, int columns = 1) {
  // The bar is built first because the list's constructor takes a pointer to it. The list goes in
  // last and so has the focus when the dialog opens, and keys reach it without a Tab. The
  // collection is passed by pointer: the tests declare it before the dialog, so that it is
  // destroyed after it.
  ListDialog d;
  d.dialog = std::make_unique<Dialog>(Rect(10, 2, 50, 14), "List");
  if (columns == 1) {
    d.bar = d.dialog->Insert(std::make_unique<ScrollBar>(Rect(24, 2, 25, 7)));
    d.list = d.dialog->Insert(std::make_unique<ListBox>(Rect(2, 2, 24, 7), 1, d.bar));
  } else {
    d.bar = d.dialog->Insert(std::make_unique<ScrollBar>(Rect(2, 7, 34, 8)));
    d.list = d.dialog->Insert(std::make_unique<ListBox>(Rect(2, 2, 34, 7), columns, d.bar));
  }
  d.list->NewList(words);
  return d;
}

// Dialog (10, 2) plus list (2, 2), plus one row because the desktop starts below the top line of
// the screen. In the one-column dialog the bar stands 24 - 2 = 22 columns to the right of this
// point.
constexpr Point kListAt = {12, 5};

TEST(ListBox, NewListFocusesTheFirstItemAndShowsItInTheFocusColour) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  Words words(12);
  ListDialog d = MakeList(&words);
  EXPECT_EQ(d.list->range(), 12);
  EXPECT_EQ(d.list->focused(), 0);
  term.Then([&] {
    EXPECT_EQ(term.Text(kListAt.x, kListAt.y, 8), " item 0 ");
    EXPECT_EQ(term.At(kListAt.x + 1, kListAt.y).attr, 0x2F);  // focused: white on green
    EXPECT_EQ(term.At(kListAt.x + 1, kListAt.y + 1).attr, 0x30);
    EXPECT_EQ(term.Text(kListAt.x + 22, kListAt.y, 1), "\x1E");      // the bar's arrow
    EXPECT_EQ(term.Text(kListAt.x + 22, kListAt.y + 1, 1), "\xFE");  // its thumb at the top
  });
  term.Key(kbEsc);
  TestApp app;
  app.desktop->ExecView(d.dialog);
}

TEST(ListBox, KeysMoveTheFocusAndTheListScrolls) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  Words words(12);
  ListDialog d = MakeList(&words);
  // Each row gives the state after its key, starting from the row before. With 5 rows in sight,
  // PgDn takes 1 to 6 and the top to 6 - 4 = 2. Home and End stay within the page shown, so End at
  // 6 changes nothing, while Ctrl-PgDn goes to item 11 with the top at 7. Down on the last item
  // stays there.
  const struct {
    KeyCode key;
    int focused;
    int top;
  } steps[] = {{kbDown, 1, 0}, {kbPgDn, 6, 2}, {kbEnd, 6, 2},  {kbCtrlPgDn, 11, 7}, {kbDown, 11, 7},
               {kbUp, 10, 7},  {kbHome, 7, 7}, {kbPgUp, 2, 2}, {kbCtrlPgUp, 0, 0}};
  for (const auto& s : steps) {
    term.Key(s.key);
    // The step is copied into the lambda, which runs only inside ExecView, when the loop variable
    // is gone; the dialog is still alive then and can be captured by reference.
    term.Then([&d, s] {
      EXPECT_EQ(d.list->focused(), s.focused) << s.key;
      EXPECT_EQ(d.list->top_item(), s.top) << s.key;
      EXPECT_EQ(d.bar->value(), s.focused);
    });
  }
  term.Key(kbEsc);
  TestApp app;
  app.desktop->ExecView(d.dialog);
}

TEST(ListBox, ClicksDragsTheWheelAndTheScrollBarMoveTheFocus) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  Words words(30);
  ListDialog d = MakeList(&words);
  term.Click({kListAt.x + 3, kListAt.y + 2});
  term.Then([&] { EXPECT_EQ(d.list->focused(), 2); });
  // The press focuses item 1 and the move to row 4 item 4. The move below the list goes one
  // further, to 5, which scrolls the top from 0 to 1.
  term.MouseDown({kListAt.x + 3, kListAt.y + 1});
  term.MouseMove({kListAt.x + 3, kListAt.y + 4});
  term.MouseMove({kListAt.x + 3, kListAt.y + 5});  // below the list: one further
  term.MouseUp({kListAt.x + 3, kListAt.y + 5});
  term.Then([&] {
    EXPECT_EQ(d.list->focused(), 5);
    EXPECT_EQ(d.list->top_item(), 1);
  });
  // One wheel step moves the focus by three items, from 5 to 8.
  term.Wheel({kListAt.x + 3, kListAt.y + 1}, 1);
  term.Then([&] { EXPECT_EQ(d.list->focused(), 8); });
  term.Click({kListAt.x + 22, kListAt.y + 4});  // the bar's down arrow
  term.Then([&] { EXPECT_EQ(d.list->focused(), 9); });
  // A page on the bar is 4 items, one less than the rows in sight, so 9 becomes 13; the PgDn key
  // moves by 5.
  term.Click({kListAt.x + 22, kListAt.y + 3});  // the track below the thumb: a page
  term.Then([&] { EXPECT_EQ(d.list->focused(), 13); });
  // Row 4 is the last in sight, where item 13 now stands.
  term.DoubleClick({kListAt.x + 3, kListAt.y + 4});
  term.Key(kbEsc);
  TestApp app;
  // Listens for the list's message from inside the same dialog. It has to add evBroadcast to its
  // event mask to be sent broadcasts, and its empty rectangle keeps it off the screen.
  struct Selected : View {
    explicit Selected(int& n) : View(Rect(0, 0, 0, 0)), n_(n) { event_mask |= evBroadcast; }
    void HandleEvent(Event& e) override {
      if (e.what == evBroadcast && e.message.command == cmListItemSelected) ++n_;
    }
    int& n_;
  };
  int selected = 0;
  d.dialog->Insert(std::make_unique<Selected>(selected));
  app.desktop->ExecView(d.dialog);
  // Only the double click selects; the single clicks, the drag and the wheel before it just moved
  // the focus.
  EXPECT_EQ(selected, 1);
}

TEST(ListBox, SeveralColumnsWithAHorizontalBar) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  Words words(23);
  ListDialog d = MakeList(&words, 2);
  term.Then([&] {
    // Column width 17: "item 5" heads the second column, a divider between.
    EXPECT_EQ(term.Text(kListAt.x, kListAt.y, 24), " item 0         \xB3 item 5");
  });
  // Items run down the columns, so Right adds the 5 rows of a column: 0, 5, 10. Item 10 would be
  // in a third column, so the list scrolls by a whole one and its top becomes 5.
  term.Key(kbRight);
  term.Then([&] { EXPECT_EQ(d.list->focused(), 5); });
  term.Key(kbRight);
  term.Then([&] {
    EXPECT_EQ(d.list->focused(), 10);
    EXPECT_EQ(d.list->top_item(), 5);
    EXPECT_EQ(term.Text(kListAt.x, kListAt.y, 8), " item 5 ");
  });
  term.Key(kbEsc);
  TestApp app;
  app.desktop->ExecView(d.dialog);
}

TEST(ListBox, AShorterRangeKeepsTheFocusOnAnItem) {
  Words words(3);
  ListDialog d = MakeList(&words);
  // The collection still counts 3 items; SetRange alone decides what can be focused. Focus 2 is
  // drawn back to 1 for a range of 2, and an empty range leaves it at 0, although there is no item
  // 0.
  d.list->FocusItemNum(2);
  d.list->SetRange(2);  // the last row went away
  EXPECT_EQ(d.list->focused(), 1);
  d.list->SetRange(0);
  EXPECT_EQ(d.list->focused(), 0);
  d.list->FocusItemNum(5);  // nothing to focus: nothing happens
  EXPECT_EQ(d.list->focused(), 0);
}

TEST(ListBox, AnEmptyListSaysSo) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  // A range of 0 still draws its first row, with a marker in place of an item.
  Words none(0);
  ListDialog d = MakeList(&none);
  term.Then([&] { EXPECT_EQ(term.Text(kListAt.x, kListAt.y, 9), " <empty> "); });
  term.Key(kbEsc);
  TestApp app;
  app.desktop->ExecView(d.dialog);
}

TEST(HistoryList, KeepsTextsByNumberMostRecentFirst) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  TestApp app;  // a fresh run: empty lists
  // Adding "a.fig" again moves it to the front and makes no second entry, and the empty text is
  // not kept, so two remain. Asking past the end gives an empty string. List 102 is separate from
  // list 100.
  HistoryAdd(100, "a.fig");
  HistoryAdd(100, "b.fig");
  HistoryAdd(100, "a.fig");
  HistoryAdd(100, "");
  HistoryAdd(102, "/tmp");
  EXPECT_EQ(HistoryCount(100), 2u);
  EXPECT_EQ(HistoryStr(100, 0), "a.fig");
  EXPECT_EQ(HistoryStr(100, 1), "b.fig");
  EXPECT_EQ(HistoryStr(100, 2), "");
  EXPECT_EQ(HistoryCount(102), 1u);
  // A full list drops its oldest texts. The loop must add at least kHistoryLength of them, so
  // raising that limit above 30 means raising this count too.
  for (int i = 0; i < 30; ++i)
    HistoryAdd(7, std::to_string(i));
  EXPECT_EQ(HistoryCount(7), kHistoryLength);
  EXPECT_EQ(HistoryStr(7, 0), "29");
}

TEST(HistoryList, DownOpensTheListAndTheChoiceReplacesTheLine) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  TestApp app;
  // These come after the application is made, because a new one starts with empty lists. The text
  // added last is shown first.
  HistoryAdd(100, "older");
  HistoryAdd(100, "newer");
  auto d = std::make_unique<Dialog>(Rect(10, 2, 50, 16), "History");
  auto* line = d->Insert(std::make_unique<InputLine>(Rect(3, 3, 20, 4), 20));
  d->Insert(std::make_unique<History>(Rect(20, 3, 23, 4), line, 100));
  line->SetText("typed");
  // The history icon: column 10 + 20, row 1 + 2 + 3.
  term.Then([&] { EXPECT_EQ(term.Text(30, 6, 3), "\xDE\x19\xDD"); });
  term.Key(kbDown);
  term.Then([&] {
    // "typed" was recorded when the list opened: it is the most recent.
    EXPECT_TRUE(RowHas(term, 6, " typed ")) << ScreenText(term);
    EXPECT_TRUE(RowHas(term, 7, " newer "));
    EXPECT_TRUE(RowHas(term, 8, " older "));
  });
  // Two steps down reach "older", the last of the three rows. Enter closes just the list and fills
  // the line; the dialog stays open until Esc.
  term.Key(kbDown);
  term.Key(kbDown);
  term.Key(kbEnter);
  term.Then([&] { EXPECT_EQ(line->data, "older"); });
  term.Key(kbEsc);
  app.desktop->ExecView(d);
}

}  // namespace
}  // namespace orvex::tv::test
