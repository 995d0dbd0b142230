// The clock dialog: what its lines let through, how they read a time and a
// date, when they let the dialog close, and Set clock moving the station's
// DOS clock (never the host's) as the clock views then show.
#include "app/dialogs/time_date_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/dialogs/set_clock.h"
#include "app/dialogs/time_date_parse.h"
#include "app/shell/command_numbers.h"
#include "app/shell/shell_fixture.h"
#include "platform/dos/dos_clock.h"

namespace orvex::test {
namespace {

// Positions count from 1, as in a Pascal string. `from` is where reading starts, and `position`
// ends just behind the last digit taken.
struct NumberCase {
  std::string_view text;
  int from;
  std::uint16_t value;
  int position;  // afterwards; 0 failed
};

// The value is a 16-bit one and wraps: 65537 gives 1, and 99999 gives 99999 - 65536 = 34463, with
// no failure. "65536" therefore reads as 0 but leaves position 6, while a real failure leaves 0,
// so a caller has to look at the position and not at the value. A start on a separator, behind the
// text or at 0 fails.
TEST(ReadNumber, TakesTheDigitsFromThePositionOrFails) {
  const std::vector<NumberCase> cases = {
      {"12:30", 1, 12, 3}, {"12:30", 4, 30, 6}, {"7", 1, 7, 2},         {":30", 1, 0, 0},
      {"", 1, 0, 0},       {"12", 3, 0, 0},     {"12", 0, 0, 0},        {"007x", 1, 7, 4},
      {"65536", 1, 0, 6},  {"65537", 1, 1, 6},  {"99999", 1, 34463, 6},
  };
  for (const NumberCase& c : cases) {
    int position = c.from;
    EXPECT_EQ(ReadNumber(c.text, position), c.value) << c.text << " from " << c.from;
    EXPECT_EQ(position, c.position) << c.text << " from " << c.from;
  }
}

// `well_formed` is about the shape of the text and `valid` about its range too, so 24:00 has the
// first without the second.
struct TimeCase {
  std::string_view text;
  bool well_formed;
  std::uint16_t hour;
  std::uint16_t minute;
  bool valid;  // what the time line's check says on OK
};

// Parsing and checking are separate steps: ParseTime hands back 24 or 60 as read, and the line's
// Valid refuses them. Text behind the minute is ignored, so "1:2:3" is 1:02.
TEST(TimeLine, ReadsHourAndMinuteAndAcceptsOnlyAProperTime) {
  const std::vector<TimeCase> cases = {
      {"7:5", true, 7, 5, true},     {"07:05", true, 7, 5, true},    {"23:59", true, 23, 59, true},
      {"24:00", true, 24, 0, false}, {"12:60", true, 12, 60, false}, {"", false, 0, 0, false},
      {"12", false, 12, 0, false},   {"12:", false, 12, 0, false},   {":30", false, 0, 0, false},
      {"1:2:3", true, 1, 2, true},   {"0:0", true, 0, 0, true},
  };
  for (const TimeCase& c : cases) {
    const ParsedTime time = ParseTime(c.text);
    EXPECT_EQ(time.well_formed, c.well_formed) << c.text;
    EXPECT_EQ(time.hour, c.hour) << c.text;
    // The hour is compared even for text that is not well formed, since it is read first and kept:
    // "12:" still gives 12. The minute is left open there.
    if (c.well_formed) {
      EXPECT_EQ(time.minute, c.minute) << c.text;
    }
    // The line stands alone and its text is set directly, past the filter on typed keys, so that
    // texts nobody could type are checked as well.
    TimeInputLine line(tv::Rect(0, 0, 10, 1));
    line.data = std::string(c.text);
    EXPECT_EQ(line.Valid(tv::cmOK), c.valid) << c.text;
    // cmValid is what Turbo Vision asks of a view once it is made, not when a dialog closes. Bad
    // or empty text has to pass here, because the dialog opens on empty lines.
    EXPECT_TRUE(line.Valid(tv::cmValid)) << c.text;
  }
}

struct DateCase {
  std::string_view text;
  bool well_formed;
  std::uint16_t day;
  std::uint16_t month;
  std::uint16_t year;
  bool valid;
};

// A year below 80 gets 2000 added and one from 80 to 999 gets 1900: 79 is 2079, 80 is 1980, 105 is
// 2005 and 999 is 2899. Four digits stay as typed. The check takes days 1 to 31 and months 1 to 12
// without relating them, so 31-2-94 passes here and is left for the clock to refuse.
TEST(DateLine, ReadsDayMonthAndYearWithTwoDigitYearsFrom1980To2079) {
  const std::vector<DateCase> cases = {
      {"1-2-94", true, 1, 2, 1994, true},   {"01-02-1994", true, 1, 2, 1994, true},
      {"2-3-1995", true, 2, 3, 1995, true}, {"5/6/07", true, 5, 6, 2007, true},
      {"05-01-27", true, 5, 1, 2027, true}, {"1-1-79", true, 1, 1, 2079, true},
      {"1-1-80", true, 1, 1, 1980, true},   {"1-1-99", true, 1, 1, 1999, true},
      {"1-1-00", true, 1, 1, 2000, true},   {"1-1-105", true, 1, 1, 2005, true},
      {"31-2-94", true, 31, 2, 1994, true}, {"31-13-94", true, 31, 13, 1994, false},
      {"0-1-94", true, 0, 1, 1994, false},  {"32-1-94", true, 32, 1, 1994, false},
      {"1-0-94", true, 1, 0, 1994, false},  {"1-1-999", true, 1, 1, 2899, true},
      {"1-1-0", true, 1, 1, 2000, true},    {"1-2", false, 1, 2, 0, false},
      {"1-2-", false, 1, 2, 0, false},      {"", false, 0, 0, 0, false},
      {"1-2-94 x", true, 1, 2, 1994, true},
  };
  for (const DateCase& c : cases) {
    const ParsedDate date = ParseDate(c.text);
    EXPECT_EQ(date.well_formed, c.well_formed) << c.text;
    EXPECT_EQ(date.day, c.day) << c.text;
    EXPECT_EQ(date.month, c.month) << c.text;
    // Day and month are kept from an unfinished date ("1-2" gives 1 and 2), but the year means
    // something only when all three parts were read.
    if (c.well_formed) {
      EXPECT_EQ(date.year, c.year) << c.text;
    }
    DateInputLine line(tv::Rect(0, 0, 10, 1));
    line.data = std::string(c.text);
    EXPECT_EQ(line.Valid(tv::cmOK), c.valid) << c.text;
    EXPECT_TRUE(line.Valid(tv::cmValid)) << c.text;
  }
}

// The record is five 16-bit numbers in the order hour, minute, day, month, year. The time line
// owns the first 4 bytes and the date line the 6 behind them.
TEST(TimeDateLines, SetDataWritesLeadingZerosAndGetDataReadsBack) {
  TimeInputLine time(tv::Rect(0, 0, 10, 1));
  DateInputLine date(tv::Rect(0, 0, 10, 1));
  TimeDateRecord record{7, 5, 1, 2, 1994};
  const auto bytes = std::as_writable_bytes(std::span(&record, 1));
  time.SetData(bytes.subspan(0, 4));
  date.SetData(bytes.subspan(4, 6));
  EXPECT_EQ(time.data, "07:05");
  EXPECT_EQ(date.data, "01-02-1994");
  // Zeroed first, and no field of `record` is zero, so a field that GetData left out would show in
  // the comparison.
  TimeDateRecord back{};
  const auto back_bytes = std::as_writable_bytes(std::span(&back, 1));
  time.GetData(back_bytes.subspan(0, 4));
  date.GetData(back_bytes.subspan(4, 6));
  EXPECT_EQ(std::memcmp(&back, &record, sizeof record), 0);
  // The two sizes must add up to the whole record, or the lines' data would no longer match its
  // fields.
  EXPECT_EQ(time.DataSize() + date.DataSize(), sizeof(TimeDateRecord));
}

class TimeDateDialogTest : public ShellTest {
 protected:
  // Set clock from the Options menu: its first item.
  void OpenSetClock() { OpenMenuItem('o', 0); }
  // Zero as long as the station's clock has not been set, which is how the tests below tell that a
  // closed dialog changed nothing.
  std::int64_t Offset() const { return dos::StationOffsetMillis(); }
  // The two lines' text as shown: the dialog at (25,8) of the desktop,
  // which starts in row 1; the time line at (4,3) in it, the date line at
  // (15,3).
  std::string TimeShown() const { return Trim(term.Text(29, 12, 10)); }
  // Column 25 + 15 = 40 and row 1 + 8 + 3 = 12. Ten cells are just enough for a full "01-02-1994".
  std::string DateShown() const { return Trim(term.Text(40, 12, 10)); }
  // A line of blank cells comes out as an empty string, which is what the probes compare an empty
  // input line with.
  static std::string Trim(std::string s) {
    while (!s.empty() && s.back() == ' ')
      s.pop_back();
    while (!s.empty() && s.front() == ' ')
      s.erase(s.begin());
    return s;
  }
};

// Keys and probes are only queued here and take effect in order inside RunApp, so a check written
// after RunApp sees the final state. The Tabs go through time, date, OK and Cancel, and the hint
// follows the focus.
TEST_F(TimeDateDialogTest, SetClockOpensOnTheTimeLineWithItsHintsAndEscCancel) {
  term.Idle(tv::kIdleIntervalMs);
  OpenSetClock();
  term.Then([&] {
    EXPECT_TRUE(ScreenHas(" Set clock ")) << ScreenText();
    EXPECT_TRUE(ScreenHas("Time"));
    EXPECT_TRUE(ScreenHas("Date (UK)"));
    EXPECT_TRUE(StatusRow().starts_with(" ESC Cancel \xB3")) << StatusRow();
    EXPECT_EQ(Hint(), "The new system time (hh:mm)");
    EXPECT_EQ(TimeShown(), "");
    EXPECT_EQ(DateShown(), "");
    SaveScreen("shell_set_clock");
  });
  term.Key(tv::kbTab);
  term.Then([&] { EXPECT_EQ(Hint(), "The new system date (dd-mm-yy)"); });
  term.Key(tv::kbTab);
  term.Then([&] { EXPECT_EQ(Hint(), "Accept the setting in this box"); });
  term.Key(tv::kbTab);
  term.Then([&] { EXPECT_EQ(Hint(), "Close the box without making changes"); });
  term.Key(tv::kbEsc);
  term.Then([&] { EXPECT_FALSE(ScreenHas(" Set clock ")); });
  term.Key(tv::kbAltX);
  RunApp();
  EXPECT_FALSE(term.ran_out());
  EXPECT_EQ(Offset(), 0);
}

TEST_F(TimeDateDialogTest, TheInsertFormHasItsTitleAndHintsAndNoneOnOk) {
  // A modal dialog needs the running application to feed it events, so it is started from a
  // command in the script and not called directly.
  RunAsCommand([&] {
    app().ExecuteDialog(
        std::make_unique<TimeDateDialog>(tv::Rect(25, 8, 55, 16), "Insert", hcInsertDialog));
  });
  term.Then([&] {
    EXPECT_TRUE(ScreenHas(" Insert ")) << ScreenText();
    EXPECT_EQ(Hint(), "A new time (hh:mm)");
  });
  term.Key(tv::kbTab);
  term.Then([&] { EXPECT_EQ(Hint(), "A new date (dd-mm-yy)"); });
  term.Key(tv::kbTab);  // OK: context 1202, which has no hint
  term.Then([&] {
    EXPECT_TRUE(StatusRow().starts_with(" ESC Cancel ")) << StatusRow();
    // The bar separates the keys from the hint, so without a hint it must be gone too.
    EXPECT_EQ(StatusRow().find('\xB3'), std::string::npos) << StatusRow();
  });
  term.Key(tv::kbEsc);
  term.Key(tv::kbAltX);
  RunApp();
  EXPECT_FALSE(term.ran_out());
}

// Each line lets through its own separator only, the colon for the time and the hyphen for the
// date; other characters are dropped silently and the rest is kept. The slash is dropped here
// although ParseDate would read it.
TEST_F(TimeDateDialogTest, OnlyDigitsTheSeparatorAndEditingKeysCanBeTyped) {
  OpenSetClock();
  term.Type("12.30");
  term.Then([&] { EXPECT_EQ(TimeShown(), "1230"); });
  term.Key(tv::kbBack);
  term.Key(tv::kbBack);
  term.Type(":3ab0");
  term.Then([&] { EXPECT_EQ(TimeShown(), "12:30"); });
  term.Key(tv::kbTab);
  term.Type("1/2/94");
  term.Then([&] { EXPECT_EQ(DateShown(), "1294"); });
  // Ctrl-Y empties the line; otherwise the next text would be added behind "1294".
  term.Key(tv::kbCtrlY);
  term.Type("1-2-9:4");
  term.Then([&] { EXPECT_EQ(DateShown(), "1-2-94"); });
  term.Key(tv::kbEsc);
  term.Key(tv::kbAltX);
  RunApp();
  EXPECT_FALSE(term.ran_out());
}

TEST_F(TimeDateDialogTest, SevenColonFiveSetsSevenOFiveAndTheClockShowsItWithinASecond) {
  term.Idle(tv::kIdleIntervalMs);
  OpenSetClock();
  term.Type("7:5");
  term.Key(tv::kbTab);
  term.Type("1-2-94");
  term.Key(tv::kbEnter);
  term.Then([&] {
    EXPECT_FALSE(ScreenHas(" Set clock "));
    const dos::DosTime time = dos::GetTime();
    EXPECT_EQ(time.hour, 7);
    EXPECT_EQ(time.minute, 5);
    EXPECT_EQ(time.second, 0);
    // The last number is the weekday, counted from Sunday as 0. It is not typed but follows from
    // the date: 1 February 1994 was a Tuesday, 2.
    EXPECT_EQ(dos::GetDate(), (dos::DosDate{1994, 2, 1, 2}));
  });
  term.Idle(1000);
  term.Then([&] {
    EXPECT_EQ(term.Text(57, kStatusRow, 23).substr(0, 14), " 1 Feb 1994   ");
    // The last digit of the seconds is left open, because the clock runs on between Enter and this
    // probe.
    EXPECT_TRUE(term.Text(71, kStatusRow, 8).starts_with("07:05:0")) << StatusRow();
  });
  term.Key(tv::kbAltX);
  RunApp();
  EXPECT_FALSE(term.ran_out());
  // Only the station's clock moved: the host's is what the fixture says.
  EXPECT_NE(Offset(), 0);
}

struct Refused {
  std::string_view time;
  std::string_view date;
};

// In each case only one of the two lines is at fault, and the offset must still be 0 at the end: a
// good time is not set when the date beside it is refused, nor the other way round.
TEST_F(TimeDateDialogTest, AnImproperTimeOrDateKeepsTheDialogOpenWithoutAWord) {
  const std::vector<Refused> refused = {
      {"24:00", "1-2-94"},   {"12:60", "1-2-94"}, {"", "1-2-94"},
      {"12:30", "31-13-94"}, {"12:30", ""},       {"12:30", "1-2"},
  };
  for (const Refused& r : refused) {
    OpenSetClock();
    term.Type(r.time);
    term.Key(tv::kbTab);
    term.Type(r.date);
    term.Key(tv::kbEnter);
    // The probe runs after this loop has ended, so it carries its own copy of the case.
    term.Then([&, r] {
      EXPECT_TRUE(ScreenHas(" Set clock ")) << r.time << " " << r.date;
      EXPECT_FALSE(ScreenHas(" Error ")) << r.time << " " << r.date;
    });
    // The dialog is still open at this point and has to go before the next round can use the menu.
    term.Key(tv::kbEsc);
  }
  term.Key(tv::kbAltX);
  RunApp();
  EXPECT_FALSE(term.ran_out());
  EXPECT_EQ(Offset(), 0);
}

// These dates pass the date line's own check, so the dialog closes and the refusal comes from
// setting the clock. Time and date are set independently: 13:14 holds while the date stays at the
// fixture's 5 January 2027.
TEST_F(TimeDateDialogTest, ADateDosCannotHoldIsRefusedWithItsReasonAndTheTimeIsStillSet) {
  struct Refusal {
    std::string_view date;
    std::string_view reason;
  };
  const std::vector<Refusal> refusals = {
      {"31-2-94", "The clock keeps its date: February 1994 has no day 31."},
      {"29-2-2027", "The clock keeps its date: February 2027 has no day 29."},
      {"1-1-1979", "The clock keeps its date: it holds the years 1980 to 2099, not 1979."},
      {"1-1-2100", "The clock keeps its date: it holds the years 1980 to 2099, not 2100."},
  };
  for (const Refusal& r : refusals) {
    OpenSetClock();
    term.Type("13:14");
    term.Key(tv::kbTab);
    term.Type(r.date);
    term.Key(tv::kbEnter);
    term.Then([&, r] {
      EXPECT_FALSE(ScreenHas(" Set clock ")) << r.date;
      EXPECT_TRUE(ScreenHas(" Error ")) << r.date << "\n" << ScreenText();
      EXPECT_NE(DialogText().find(r.reason), std::string::npos) << ScreenText();
      EXPECT_EQ(dos::GetDate(), (dos::DosDate{2027, 1, 5, 2})) << r.date;
      EXPECT_EQ(dos::GetTime().hour, 13) << r.date;
      EXPECT_EQ(dos::GetTime().minute, 14) << r.date;
    });
    // Closes the message, which would otherwise keep the next round from the menu.
    term.Key(tv::kbEnter);
    term.Then([&] { EXPECT_FALSE(ScreenHas(" Error ")); });
  }
  term.Key(tv::kbAltX);
  RunApp();
  EXPECT_FALSE(term.ran_out());
}

TEST_F(TimeDateDialogTest, ATwoDigitYearIsTheNearestTheClockHolds) {
  struct Typed {
    std::string_view date;
    dos::DosDate set;
    std::string_view shown;
  };
  // The cases sit on both sides of the turn at 80, and `shown` pads a one-digit day with a space
  // to keep eleven cells.
  const std::vector<Typed> typed = {
      {"05-01-27", {2027, 1, 5, 2}, " 5 Jan 2027"},
      {"1-2-79", {2079, 2, 1, 3}, " 1 Feb 2079"},
      {"31-12-80", {1980, 12, 31, 3}, "31 Dec 1980"},
      {"1-6-00", {2000, 6, 1, 4}, " 1 Jun 2000"},
  };
  for (const Typed& t : typed) {
    // Another day first, so that the date view has a change to show.
    ASSERT_TRUE(dos::SetDate({1999, 9, 9}));
    term.Idle(1000);
    OpenSetClock();
    term.Type("10:00");
    term.Key(tv::kbTab);
    term.Type(t.date);
    term.Key(tv::kbEnter);
    term.Then([&, t] {
      EXPECT_FALSE(ScreenHas(" Error ")) << t.date << "\n" << ScreenText();
      EXPECT_EQ(dos::GetDate(), t.set) << t.date;
    });
    term.Idle(1000);
    term.Then([&, t] {
      EXPECT_EQ(term.Text(57, kStatusRow, 23).substr(0, 11), t.shown) << StatusRow();
      if (t.date == "05-01-27") SaveScreen("shell_set_clock_two_digit_year");
    });
  }
  term.Key(tv::kbAltX);
  RunApp();
  EXPECT_FALSE(term.ran_out());
}

// No century is added to 1995, a Thursday on 2 March and so weekday 4.
TEST_F(TimeDateDialogTest, AFourDigitYearIsTakenAsItIs) {
  OpenSetClock();
  term.Type("10:00");
  term.Key(tv::kbTab);
  term.Type("2-3-1995");
  term.Key(tv::kbEnter);
  term.Then([&] { EXPECT_EQ(dos::GetDate(), (dos::DosDate{1995, 3, 2, 4})); });
  term.Key(tv::kbAltX);
  RunApp();
  EXPECT_FALSE(term.ran_out());
}

// Both texts would be accepted by OK, so an unchanged clock can only be due to Cancel.
TEST_F(TimeDateDialogTest, CancelLeavesTheClockAlone) {
  OpenSetClock();
  term.Type("10:00");
  term.Key(tv::kbTab);
  term.Type("2-3-1995");
  // Two Tabs lead from the date line past OK to Cancel, where Enter presses the focused button and
  // not the default one.
  term.Key(tv::kbTab);
  term.Key(tv::kbTab);
  term.Key(tv::kbEnter);  // on Cancel
  term.Then([&] { EXPECT_FALSE(ScreenHas(" Set clock ")); });
  term.Key(tv::kbAltX);
  RunApp();
  EXPECT_FALSE(term.ran_out());
  EXPECT_EQ(Offset(), 0);
}

}  // namespace
}  // namespace orvex::test
