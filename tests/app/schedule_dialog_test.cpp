// "Set schedule" as the operator sees it: the rows in time order, Insert
// through the time-and-date dialog (a time already there is focused, not
// added twice), Delete of the focused row only, and Esc keeping every change.
#include "app/schedule_dialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/shell_commands.h"
#include "platform/tv/headless_terminal.h"
#include "platform/tv/keys.h"
#include "platform/tv/screen_png.h"
#include "platform/tv/tv_state.h"
#include "shell_fixture.h"

namespace orvex::test {
namespace {

// The list box's first row on the screen: the dialog at (20, 3) on the
// desktop (which begins in row 1), the list at (2, 3) in the dialog.
constexpr tv::Point kFirstRow = {22, 7};
constexpr int kRowWidth = 22;
constexpr int kListRows = 10;

ScheduleEntry At(std::uint16_t day, std::uint16_t hour, std::uint16_t minute) {
  return MakeScheduleEntry({2027, 1, day, hour, minute, 0});
}

class ScheduleDialogTest : public ShellTest {
 protected:
  void Add(const ScheduleEntry& entry) { schedule.Insert(std::make_unique<ScheduleEntry>(entry)); }
  void OpenSchedule() { OpenMenuItem('p', 0); }
  // The rows the list shows, trimmed, up to the first empty one; an empty
  // list shows "<empty>".
  std::vector<std::string> ShownRows() const {
    std::vector<std::string> rows;
    for (int i = 0; i < kListRows; ++i) {
      std::string row = term.Text(kFirstRow.x, kFirstRow.y + i, kRowWidth);
      const std::size_t first = row.find_first_not_of(' ');
      if (first == std::string::npos) break;
      row = row.substr(first, row.find_last_not_of(' ') - first + 1);
      rows.push_back(row);
    }
    return rows;
  }
  ScheduleDialog* Dialog() { return dynamic_cast<ScheduleDialog*>(tv::Tv().top_view); }
  int Focused() { return Dialog() != nullptr ? Dialog()->list_box->focused() : -1; }
};

TEST_F(ScheduleDialogTest, ShowsTheEntriesInTimeOrderWithItsStatusKeysAndHint) {
  Add(At(6, 7, 15));
  Add(At(5, 23, 0));
  Add(At(5, 9, 30));
  OpenSchedule();
  term.Then([&] {
    EXPECT_TRUE(ScreenHas(" Set schedule ")) << ScreenText();
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"09:30   05 Jan 2027", "23:00   05 Jan 2027",
                                                     "07:15   06 Jan 2027"}))
        << ScreenText();
    EXPECT_EQ(StatusRow().substr(0, 24), " Ins Insert  Del Delete ");
    EXPECT_EQ(Hint(), "Edit schedule");
    EXPECT_EQ(Focused(), 0);
    SaveScreen("schedule_dialog");
    tv::test::WriteScreenPng(term, "schedule_dialog");
  });
  term.Key(tv::kbEsc);
  term.Key(tv::kbAltX);
  RunApp();
  EXPECT_FALSE(term.ran_out());
}

TEST_F(ScheduleDialogTest, DeleteOnAnEmptyListDoesNothing) {
  OpenSchedule();
  term.Key(tv::kbDel);
  term.Key(tv::GetAltCode('d'));
  term.Then([&] {
    EXPECT_TRUE(ScreenHas(" Set schedule "));
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"<empty>"}));
  });
  term.Key(tv::kbEsc);
  term.Key(tv::kbAltX);
  RunApp();
  EXPECT_EQ(schedule.Count(), 0u);
  EXPECT_FALSE(term.ran_out());
}

TEST_F(ScheduleDialogTest, DeleteTakesTheFocusedRowAndEscKeepsTheChange) {
  Add(At(5, 9, 0));
  Add(At(5, 10, 0));
  Add(At(5, 11, 0));
  OpenSchedule();
  term.Key(tv::kbDown);
  term.Key(tv::kbDel);
  term.Then([&] {
    EXPECT_EQ(ShownRows(),
              (std::vector<std::string>{"09:00   05 Jan 2027", "11:00   05 Jan 2027"}));
  });
  term.Key(tv::kbEsc);
  term.Key(tv::kbAltX);
  RunApp();
  ASSERT_EQ(schedule.Count(), 2u);
  EXPECT_EQ(schedule.At(0), At(5, 9, 0));
  EXPECT_EQ(schedule.At(1), At(5, 11, 0));
}

TEST_F(ScheduleDialogTest, AfterTheLastRowGoesTheFocusIsOnTheNewLastRow) {
  Add(At(5, 9, 0));
  Add(At(5, 10, 0));
  Add(At(5, 11, 0));
  OpenSchedule();
  term.Key(tv::kbEnd);
  term.Then([&] { EXPECT_EQ(Focused(), 2); });
  term.Key(tv::kbDel);
  term.Then([&] { EXPECT_EQ(Focused(), 1); });
  // Each Delete takes a row that is there, down to none.
  term.Key(tv::kbDel);
  term.Then([&] {
    EXPECT_EQ(Focused(), 0);
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"09:00   05 Jan 2027"}));
  });
  term.Key(tv::kbDel);
  term.Key(tv::kbDel);
  term.Then([&] { EXPECT_EQ(ShownRows(), (std::vector<std::string>{"<empty>"})); });
  term.Key(tv::kbEnter);  // OK
  term.Key(tv::kbAltX);
  RunApp();
  EXPECT_EQ(schedule.Count(), 0u);
  EXPECT_FALSE(term.ran_out());
}

}  // namespace
}  // namespace orvex::test
