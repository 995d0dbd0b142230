// The schedule itself: the packed DOS date-time of an entry and its list
// row, the chronological order without duplicates, and which entry is due
// by the DOS clock.
#include "app/shell/schedule.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/shell/packed_date_time.h"
#include "platform/dos/dos_clock.h"
#include "shell_fixture.h"

namespace orvex {
namespace {

// Seconds are always passed as 0, so two calls with the same date, hour and minute describe the
// same entry.
ScheduleEntry At(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::uint16_t hour,
                 std::uint16_t minute) {
  return MakeScheduleEntry({year, month, day, hour, minute, 0});
}

// Walks the schedule in index order, so comparing the result with a literal list checks the order,
// the count and the text of the entries at once.
std::vector<std::string> Rows(const Schedule& schedule) {
  std::vector<std::string> rows;
  for (std::size_t i = 0; i < schedule.Count(); ++i)
    rows.push_back(ScheduleEntryText(schedule.At(i)));
  return rows;
}

TEST(PackedDateTime, PacksTheFieldsAsTheRunTimeDoes) {
  // The odd second is deliberate: seconds are packed in units of two, so 37 is stored as 18 and
  // unpacks as 36. The date half is 15 * 512 + 3 * 32 + 2 = 7778.
  const DateTime at{1995, 3, 2, 14, 5, 37};
  const std::uint32_t packed = PackTime(at);
  EXPECT_EQ(packed >> 16, (1995u - 1980u) * 512u + 3u * 32u + 2u);
  EXPECT_EQ(packed & 0xFFFFu, 14u * 2048u + 5u * 32u + 37u / 2u);
  EXPECT_EQ(UnpackTime(packed), (DateTime{1995, 3, 2, 14, 5, 36}));
  // The largest value that survives the round trip: year offset 127 fills its seven bits, and 58
  // is the last even second.
  EXPECT_EQ(UnpackTime(PackTime({2107, 12, 31, 23, 59, 58})), (DateTime{2107, 12, 31, 23, 59, 58}));
  EXPECT_TRUE(PackedYearFits(1980));
  EXPECT_TRUE(PackedYearFits(2107));
  EXPECT_FALSE(PackedYearFits(1979));
  EXPECT_FALSE(PackedYearFits(2108));
}

TEST(ScheduleEntry, KeepsTheMinuteAndReadsAsARow) {
  const ScheduleEntry entry = MakeScheduleEntry({1995, 3, 2, 14, 5, 37});
  // The entry drops the seconds entirely, where packing alone would have left 36.
  EXPECT_EQ(EntryDateTime(entry), (DateTime{1995, 3, 2, 14, 5, 0}));
  EXPECT_EQ(ScheduleEntryText(entry), "14:05   02 Mar 1995");
  EXPECT_EQ(ScheduleEntryText(At(2027, 12, 31, 0, 0)), "00:00   31 Dec 2027");
}

TEST(Schedule, ListsEntriesChronologicallyWhateverTheOrderOfInsertion) {
  Schedule schedule;
  for (const ScheduleEntry& e : {At(2027, 1, 5, 10, 0), At(2028, 1, 1, 0, 0), At(2027, 1, 5, 9, 30),
                                 At(2027, 12, 31, 23, 59), At(2027, 2, 1, 8, 0)})
    EXPECT_TRUE(schedule.Insert(std::make_unique<ScheduleEntry>(e)));
  // The next year's entry after every one of this year.
  EXPECT_EQ(Rows(schedule), (std::vector<std::string>{"09:30   05 Jan 2027", "10:00   05 Jan 2027",
                                                      "08:00   01 Feb 2027", "23:59   31 Dec 2027",
                                                      "00:00   01 Jan 2028"}));
}

TEST(Schedule, KeepsTheTimeOrderOverEveryYearThePackedFormHolds) {
  // From 2044 the packed value is negative as a signed number, and the
  // first and last years are 127 years apart: their signed difference
  // would put 2107 first.
  Schedule schedule;
  // Inserted out of order on purpose, with both ends of the range and the two neighbours of the
  // sign change.
  for (const ScheduleEntry& e : {At(2107, 12, 31, 23, 59), At(2044, 1, 1, 0, 0),
                                 At(2043, 12, 31, 23, 59), At(1980, 1, 1, 0, 0)})
    schedule.Insert(std::make_unique<ScheduleEntry>(e));
  // 2044 is year offset 64, and 64 * 512 = 32768 sets the top bit of the date half, hence of the
  // whole 32-bit value.
  EXPECT_LT(schedule.At(2).time, 0);
  EXPECT_EQ(Rows(schedule),
            (std::vector<std::string>{"00:00   01 Jan 1980", "23:59   31 Dec 2043",
                                      "00:00   01 Jan 2044", "23:59   31 Dec 2107"}));
}

TEST(Schedule, RefusesASecondEntryForTheSameMinuteAndFindsTheFirst) {
  Schedule schedule;
  EXPECT_TRUE(schedule.Insert(std::make_unique<ScheduleEntry>(At(2027, 1, 5, 10, 0))));
  EXPECT_TRUE(schedule.Insert(std::make_unique<ScheduleEntry>(At(2027, 1, 5, 9, 0))));
  // The refusal shows only in the return value; the count stays at 2. The 10:00 entry is found at
  // index 1 because 09:00, though inserted later, sorts before it.
  EXPECT_FALSE(schedule.Insert(std::make_unique<ScheduleEntry>(At(2027, 1, 5, 10, 0))));
  EXPECT_EQ(schedule.Count(), 2u);
  EXPECT_EQ(schedule.IndexOf(At(2027, 1, 5, 10, 0)), 1u);
}

TEST(Schedule, GrowsInStepsOfFiveWithoutALimit) {
  Schedule schedule;
  EXPECT_EQ(schedule.Capacity(), 5u);
  // Minutes 0 to 58 give 59 distinct entries, since a repeated minute would be refused; the sixth
  // already exceeds the initial capacity of 5.
  for (std::uint16_t minute = 0; minute < 59; ++minute)
    ASSERT_TRUE(schedule.Insert(std::make_unique<ScheduleEntry>(At(2027, 1, 5, 10, minute))));
  EXPECT_EQ(schedule.Count(), 59u);
}

class NextDueEntryTest : public testing::Test {
 protected:
  // The host clock is global, so the fixed time must not outlast the test that set it.
  ~NextDueEntryTest() override { dos::SetHostClock({}); }
  // Freezes the clock at the given local time until the next call. The lambda captures the
  // milliseconds by value because it is called after this function has returned.
  void ClockAt(const DateTime& at) {
    const std::int64_t millis = test::LocalMillisOf(at);
    dos::SetHostClock([millis] { return millis; });
  }
  // The result of Insert is ignored, so a duplicate added here would go unnoticed.
  void Add(const ScheduleEntry& entry) { schedule.Insert(std::make_unique<ScheduleEntry>(entry)); }
  Schedule schedule;
};

TEST_F(NextDueEntryTest, AnEntryForThisMinuteIsDueOnlyInItsFirstTwoSeconds) {
  Add(At(2027, 1, 5, 10, 0));
  Add(At(2027, 1, 5, 10, 1));
  // Only minute and second are listed; the loop derives the hour, 9 for minute 59 and 10
  // otherwise. The first row is thus 09:59:59, one second before the first entry.
  const struct {
    std::uint16_t minute;
    std::uint16_t second;
    ScheduleEntry due;
  } cases[] = {
      {59, 59, At(2027, 1, 5, 10, 0)}, {0, 0, At(2027, 1, 5, 10, 0)},
      {0, 1, At(2027, 1, 5, 10, 0)},   {0, 2, At(2027, 1, 5, 10, 1)},
      {0, 59, At(2027, 1, 5, 10, 1)},  {1, 1, At(2027, 1, 5, 10, 1)},
  };
  for (const auto& c : cases) {
    ClockAt({2027, 1, 5, static_cast<std::uint16_t>(c.minute == 59 ? 9 : 10), c.minute, c.second});
    EXPECT_EQ(NextDueEntry(schedule), c.due) << c.minute << ":" << c.second;
  }
  // Two seconds into the last entry's minute nothing is left to wait for, so the result is empty
  // although both entries are still listed.
  ClockAt({2027, 1, 5, 10, 1, 2});
  EXPECT_EQ(NextDueEntry(schedule), std::nullopt);
  EXPECT_EQ(schedule.Count(), 2u);  // past entries stay
}

TEST_F(NextDueEntryTest, PassesOverThePastAndTakesTheNextDayAndYear) {
  ClockAt({2027, 12, 31, 12, 0, 0});
  // An empty schedule gives no entry.
  EXPECT_EQ(NextDueEntry(schedule), std::nullopt);
  Add(At(2027, 12, 30, 23, 0));
  Add(At(2028, 1, 1, 0, 5));
  Add(At(2027, 12, 31, 11, 59));
  // The entry of 11:59 is one minute past and that of 30 December a day, so the five-past-midnight
  // entry of the new year is next.
  EXPECT_EQ(NextDueEntry(schedule), At(2028, 1, 1, 0, 5));
}

}  // namespace
}  // namespace orvex
