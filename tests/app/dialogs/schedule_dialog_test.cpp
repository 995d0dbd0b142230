// "Set schedule" as the operator sees it: the rows in time order, Insert
// through the time-and-date dialog (a time already there is focused, not
// added twice), Delete of the focused row only, and Esc keeping every change.
#include "app/dialogs/schedule_dialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/dialogs/schedule_insert_dialog.h"
#include "app/shell/command_numbers.h"
#include "app/shell/shell_fixture.h"
#include "platform/tv/headless_terminal.h"
#include "platform/tv/keys.h"
#include "platform/tv/screen_png.h"
#include "platform/tv/tv_state.h"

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
  void AddNineTenAndEleven() {
    for (const std::uint16_t hour : {std::uint16_t{9}, std::uint16_t{10}, std::uint16_t{11}})
      Add(At(5, hour, 0));
  }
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
  int Focused() {
    auto* dialog = dynamic_cast<ScheduleDialog*>(tv::Tv().top_view);
    return dialog != nullptr ? dialog->list_box->focused() : -1;
  }
  // Esc out of the schedule dialog, Alt-X, and the application run on the
  // script, which must not run out.
  void LeaveAndRun() {
    term.Key(tv::kbEsc);
    term.Key(tv::kbAltX);
    RunApp();
    EXPECT_FALSE(term.ran_out());
  }
  // The Insert dialog is running (its title in the top frame line).
  bool InsertOpen() const {
    return dynamic_cast<ScheduleInsertDialog*>(tv::Tv().top_view) != nullptr &&
           ScreenHas("\xCD Insert \xCD");
  }
  // Insert with the time and date typed into the Insert dialog's lines.
  void InsertTyped(const std::string& time, const std::string& date) {
    term.Key(tv::GetAltCode('i'));
    term.Type(time);
    term.Key(tv::kbTab);
    term.Type(date);
    term.Key(tv::kbEnter);
  }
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
  LeaveAndRun();
}

TEST_F(ScheduleDialogTest, DeleteOnAnEmptyListDoesNothing) {
  OpenSchedule();
  term.Key(tv::kbDel);
  term.Key(tv::GetAltCode('d'));
  term.Then([&] {
    EXPECT_TRUE(ScreenHas(" Set schedule "));
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"<empty>"}));
  });
  LeaveAndRun();
  EXPECT_EQ(schedule.Count(), 0u);
}

TEST_F(ScheduleDialogTest, DeleteTakesTheFocusedRowAndEscKeepsTheChange) {
  AddNineTenAndEleven();
  OpenSchedule();
  term.Key(tv::kbDown);
  term.Key(tv::kbDel);
  term.Then([&] {
    EXPECT_EQ(ShownRows(),
              (std::vector<std::string>{"09:00   05 Jan 2027", "11:00   05 Jan 2027"}));
  });
  LeaveAndRun();
  ASSERT_EQ(schedule.Count(), 2u);
  EXPECT_EQ(schedule.At(0), At(5, 9, 0));
  EXPECT_EQ(schedule.At(1), At(5, 11, 0));
}

TEST_F(ScheduleDialogTest, AfterTheLastRowGoesTheFocusIsOnTheNewLastRow) {
  AddNineTenAndEleven();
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

TEST_F(ScheduleDialogTest, InsertingATimeTwiceLeavesOneEntryAndFocusesIt) {
  Add(At(5, 9, 0));
  Add(At(5, 11, 0));
  OpenSchedule();
  InsertTyped("10:00", "5-1-2027");
  term.Then([&] {
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"09:00   05 Jan 2027", "10:00   05 Jan 2027",
                                                     "11:00   05 Jan 2027"}))
        << ScreenText();
    EXPECT_EQ(Focused(), 1);
  });
  term.Key(tv::kbHome);
  term.Then([&] { EXPECT_EQ(Focused(), 0); });
  InsertTyped("10:00", "05-01-2027");
  term.Then([&] {
    EXPECT_EQ(ShownRows().size(), 3u) << ScreenText();
    EXPECT_EQ(Focused(), 1);
  });
  LeaveAndRun();
  EXPECT_EQ(schedule.Count(), 3u);
}

TEST_F(ScheduleDialogTest, InsertOpensOnEmptyLinesWithItsHintsAndTheInsKeyOpensItToo) {
  OpenSchedule();
  term.Key(tv::kbIns);
  term.Then([&] {
    EXPECT_TRUE(InsertOpen()) << ScreenText();
    EXPECT_EQ(Hint(), "A new time (hh:mm)");
    EXPECT_EQ(StatusRow().substr(0, 12), " ESC Cancel ");
    tv::test::WriteScreenPng(term, "schedule_insert");
  });
  term.Key(tv::kbTab);
  term.Then([&] { EXPECT_EQ(Hint(), "A new date (dd-mm-yy)"); });
  term.Key(tv::kbTab);
  term.Then([&] { EXPECT_EQ(Hint(), ""); });  // OK, 1202, has none
  // Cancel, and Esc: nothing added.
  term.Key(tv::kbTab);
  term.Key(tv::kbEnter);
  term.Then([&] { EXPECT_FALSE(InsertOpen()); });
  term.Key(tv::kbIns);
  term.Type("12:00");
  term.Key(tv::kbEsc);
  term.Then([&] {
    EXPECT_FALSE(InsertOpen());
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"<empty>"}));
  });
  LeaveAndRun();
  EXPECT_EQ(schedule.Count(), 0u);
}

TEST_F(ScheduleDialogTest, AYearThePackedTimeCannotHoldIsRefusedWithItsReasonOnTheDate) {
  OpenSchedule();
  struct Refused {
    const char* date;
    const char* reason;
  };
  const char* const kHolds = "The schedule keeps no such time: it holds the years 1980 to 2107, ";
  for (const Refused r : {Refused{"1-2-1979", "not 1979."}, Refused{"1-2-2108", "not 2108."}}) {
    InsertTyped("10:00", r.date);
    term.Then([&, r] {
      EXPECT_TRUE(ScreenHas(" Error ")) << r.date << "\n" << ScreenText();
      EXPECT_NE(DialogText().find(std::string(kHolds) + r.reason), std::string::npos)
          << ScreenText();
    });
    term.Key(tv::kbEnter);  // the message's OK
    term.Then([&, r] {
      EXPECT_TRUE(InsertOpen()) << r.date << "\n" << ScreenText();
      EXPECT_EQ(Hint(), "A new date (dd-mm-yy)") << r.date;  // the focus on the date line
    });
    term.Key(tv::kbEsc);
  }
  // The first and last years it holds, and two-digit years on either side
  // of the turn of the century.
  InsertTyped("10:00", "1-2-80");
  InsertTyped("10:00", "1-2-2107");
  InsertTyped("10:00", "1-2-79");
  InsertTyped("10:00", "5-1-27");
  term.Then([&] {
    EXPECT_EQ(ShownRows(),
              (std::vector<std::string>{"10:00   01 Feb 1980", "10:00   05 Jan 2027",
                                        "10:00   01 Feb 2079", "10:00   01 Feb 2107"}));
  });
  LeaveAndRun();
  EXPECT_EQ(schedule.Count(), 4u);
}

}  // namespace
}  // namespace orvex::test
