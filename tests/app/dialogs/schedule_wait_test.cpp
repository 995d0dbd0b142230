// Wait images on virtual time, with a stand-in for the scheduled capture
// that notes when it was called: the empty schedule, the countdown's text
// and its end at nine seconds, a target already past, Abort, the question
// about a disabled start tone, and what becomes of an entry after a capture
// that worked and one that failed.
#include "app/dialogs/schedule_wait.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs/countdown_view.h"
#include "app/dialogs/wait_dialog.h"
#include "app/shell/command_numbers.h"
#include "app/shell/shell_fixture.h"
#include "capture/receiver_commands.h"
#include "capture/text_interface.h"
#include "files/files_state.h"
#include "platform/tv/screen_png.h"
#include "settings/settings_state.h"

namespace orvex::test {
namespace {

ScheduleEntry At(std::uint16_t hour, std::uint16_t minute) {
  return MakeScheduleEntry({2027, 1, 5, hour, minute, 0});
}

TEST(CountdownText, IsEmptyAboveFiveMinutesAndTheSecondsWithSecOtherwise) {
  const struct {
    std::int32_t remaining;
    std::string text;
  } cases[] = {
      {301, ""},      {100000, ""},   {300, "300 sec"}, {10, " 10 sec"},
      {9, "  9 sec"}, {0, "  0 sec"}, {-5, " -5 sec"},  {-1234, "-1234 sec"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CountdownText(c.remaining), c.text) << c.remaining;
}

// The scheduled capture's stand-in: the DOS time of every call, and the
// results to give, 0 once they are used up.
struct CaptureRecorder {
  std::uint16_t operator()() {
    calls.push_back(DosNow());
    suspended_meanwhile.push_back(TextInterfaceSuspended());
    if (results.empty()) return 0;
    const std::uint16_t result = results.front();
    results.pop_front();
    return result;
  }
  std::vector<DateTime> calls;
  std::vector<bool> suspended_meanwhile;
  std::deque<std::uint16_t> results;
};

// A stand-in that saves: each call notes a picture saved under its number.
struct SavingCapture {
  std::uint16_t operator()() {
    ++calls;
    PictureSaves.push_back({.name = "/srv/fax/0" + std::to_string(calls) + ".FIG"});
    return 0;
  }
  int calls = 0;
};

class ScheduleWaitTest : public ShellTest {
 protected:
  void Add(const ScheduleEntry& entry) { schedule.Insert(std::make_unique<ScheduleEntry>(entry)); }
  void WaitImages() {
    RunAsCommand([this] { WaitForScheduledImages(app(), std::ref(recorder)); });
  }
  WaitDialog* Waiting() { return app().wait_dialog; }
  std::string CountdownShown() {
    return Waiting() != nullptr ? Waiting()->countdown->text() : std::string("(closed)");
  }
  // The countdown's cells on the screen: the dialog at (20, 8) of the
  // screen, the view at (16, 5) in it, eight wide.
  std::string CountdownCells() const { return term.Text(36, 13, 8); }

  CaptureRecorder recorder;
};

TEST_F(ScheduleWaitTest, OnlyPastEntriesSayTheScheduleIsEmptyAndStayListed) {
  Add(At(9, 0));
  Add(At(8, 30));
  WaitImages();
  term.Then([&] {
    EXPECT_TRUE(ScreenHas(" Warning ")) << ScreenText();
    // After a line break, centred: the box of 40 x 9 in the middle of the
    // desktop, its text from (3, 2).
    EXPECT_EQ(term.Find("Schedule is empty !!!"), (tv::Point{30, 11})) << ScreenText();
    tv::test::WriteScreenPng(term, "schedule_empty");
  });
  term.Key(tv::kbEnter);
  OpenMenuItem('p', 0);
  term.Then([&] {
    EXPECT_TRUE(ScreenHas("08:30   05 Jan 2027")) << ScreenText();
    EXPECT_TRUE(ScreenHas("09:00   05 Jan 2027"));
  });
  term.Key(tv::kbEsc);
  term.Key(tv::kbAltX);
  RunApp();
  EXPECT_TRUE(recorder.calls.empty());
  EXPECT_EQ(schedule.Count(), 2u);
  EXPECT_FALSE(term.ran_out());
}

TEST_F(ScheduleWaitTest, TheCountdownShowsFromThreeHundredAndEndsTheWaitAtNine) {
  SetClockStart({2027, 1, 5, 9, 9, 59});
  Add(At(9, 15));
  WaitImages();
  term.Idle(1);
  term.Then([&] {
    ASSERT_NE(Waiting(), nullptr);
    EXPECT_TRUE(ScreenHas(" Waiting ")) << ScreenText();
    EXPECT_TRUE(ScreenHas("Waiting for the next image ..."));
    EXPECT_TRUE(ScreenHas("Abort"));
    EXPECT_EQ(CountdownShown(), "");  // 301 seconds to go
    EXPECT_EQ(CountdownCells(), std::string(8, ' '));
    // The waiting dialog has no help context: no keys, no hint.
    EXPECT_EQ(StatusRow().substr(0, 57), std::string(57, ' '));
  });
  term.Idle(1000);
  term.Then([&] {
    EXPECT_EQ(CountdownShown(), "300 sec");
    EXPECT_EQ(CountdownCells(), "300 sec ");
    tv::test::WriteScreenPng(term, "schedule_countdown_300");
    SaveScreen("schedule_countdown_300");
  });
  term.Idle(290'000);  // 09:14:50
  term.Then([&] {
    EXPECT_EQ(CountdownShown(), " 10 sec");
    EXPECT_TRUE(recorder.calls.empty());
  });
  term.Idle(1000);  // 09:14:51: nine seconds left
  term.Then([&] {
    EXPECT_EQ(Waiting(), nullptr);
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0], (DateTime{2027, 1, 5, 9, 14, 51}));
    EXPECT_FALSE(ScreenHas(" Waiting "));
  });
  term.Key(tv::kbAltX);
  RunApp();
  EXPECT_EQ(schedule.Count(), 0u);
  EXPECT_FALSE(term.ran_out());
}

TEST_F(ScheduleWaitTest, ATargetAlreadyPastEndsTheWaitAtTheFirstUpdate) {
  // 10:00 is still due in the first two seconds of 10:00.
  SetClockStart({2027, 1, 5, 10, 0, 1});
  Add(At(10, 0));
  WaitImages();
  term.Idle(1);
  term.Then([&] {
    EXPECT_EQ(Waiting(), nullptr);
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0], (DateTime{2027, 1, 5, 10, 0, 1}));
  });
  term.Key(tv::kbAltX);
  RunApp();
  EXPECT_FALSE(term.ran_out());
}

TEST_F(ScheduleWaitTest, EachCaptureThatWorkedTakesItsEntryOutAndTheNextIsWaitedFor) {
  SetClockStart({2027, 1, 5, 9, 8, 50});
  Add(At(9, 9));
  Add(At(9, 10));
  Add(At(9, 0));  // past: passed over and kept
  WaitImages();
  term.Idle(75'000);
  term.Then([&] {
    EXPECT_EQ(Waiting(), nullptr);
    EXPECT_FALSE(ScreenHas(" Warning ")) << ScreenText();  // no "empty" message at the end
  });
  OpenMenuItem('p', 0);
  term.Then([&] { EXPECT_TRUE(ScreenHas("<empty>") || ScreenHas("09:00   05 Jan 2027")); });
  term.Then([&] {
    EXPECT_FALSE(ScreenHas("09:09   05 Jan 2027")) << ScreenText();
    EXPECT_FALSE(ScreenHas("09:10   05 Jan 2027"));
    EXPECT_TRUE(ScreenHas("09:00   05 Jan 2027"));
  });
  term.Key(tv::kbEsc);
  term.Key(tv::kbAltX);
  RunApp();
  ASSERT_EQ(recorder.calls.size(), 2u);
  EXPECT_EQ(recorder.calls[0], (DateTime{2027, 1, 5, 9, 8, 51}));
  EXPECT_EQ(recorder.calls[1], (DateTime{2027, 1, 5, 9, 9, 51}));
  ASSERT_EQ(schedule.Count(), 1u);
  EXPECT_EQ(schedule.At(0), At(9, 0));
  EXPECT_FALSE(term.ran_out());
}

TEST_F(ScheduleWaitTest, ThePicturesSavedAreToldOnceTheWaitEndsNotBetweenCaptures) {
  SetClockStart({2027, 1, 5, 9, 8, 50});
  Add(At(9, 9));
  Add(At(9, 10));
  SavingCapture saving;
  RunAsCommand([&] { WaitForScheduledImages(app(), std::ref(saving)); });
  // The second capture comes a minute after the first without a key.
  term.Idle(75'000);
  term.Then([&] {
    EXPECT_EQ(saving.calls, 2);
    EXPECT_TRUE(ScreenHas(" Information ")) << ScreenText();
    EXPECT_NE(DialogText().find("Saved /srv/fax/01.FIG. Saved /srv/fax/02.FIG."), std::string::npos)
        << ScreenText();
    tv::test::WriteScreenPng(term, "schedule_saved");
  });
  term.Key(tv::kbEnter);
  term.Then([&] { EXPECT_FALSE(ScreenHas(" Information ")); });
  term.Key(tv::kbAltX);
  RunApp();
  EXPECT_EQ(schedule.Count(), 0u);
  EXPECT_FALSE(term.ran_out());
}

TEST_F(ScheduleWaitTest, AFailedCaptureIsToldAndItsEntryStays) {
  const struct {
    std::uint16_t result;
    std::string text;
  } cases[] = {
      {101, "File I/O problem, in graphics environment."},
      {kStatusNoSignal, "Time out reading radio signal."},
      {kStatusImageTooSmall, "Image too small to save."},
      {kStatusCalibrationEqual, "Internal error, please report this error."},
  };
  SetClockStart({2027, 1, 5, 9, 8, 55});
  Add(At(9, 9));
  Add(At(9, 10));
  for (const auto& c : cases) {
    recorder.results.push_back(c.result);
    WaitImages();
    term.Idle(1000);
    term.Then([&] {
      EXPECT_TRUE(ScreenHas(" Error ")) << ScreenText();
      EXPECT_NE(DialogText().find(c.text), std::string::npos) << ScreenText();
      if (c.result == 101) tv::test::WriteScreenPng(term, "schedule_capture_failed");
    });
    term.Key(tv::kbEnter);
    // The wait has ended: the next entry is not waited for.
    term.Idle(1000);
    term.Then([&] { EXPECT_EQ(Waiting(), nullptr); });
  }
  term.Key(tv::kbAltX);
  RunApp();
  EXPECT_EQ(recorder.calls.size(), std::size(cases));
  EXPECT_EQ(schedule.Count(), 2u);
  EXPECT_FALSE(term.ran_out());
}

TEST_F(ScheduleWaitTest, AbortAndEscEndTheWaitAndKeepTheEntry) {
  Add(At(10, 0));
  for (const tv::KeyCode key : {tv::kbEnter, tv::kbEsc}) {
    WaitImages();
    term.Idle(2000);
    term.Then([&] { EXPECT_NE(Waiting(), nullptr); });
    term.Key(key);  // Enter presses Abort, the default button
    term.Then([&] { EXPECT_EQ(Waiting(), nullptr); });
  }
  term.Key(tv::kbAltX);
  RunApp();
  EXPECT_TRUE(recorder.calls.empty());
  EXPECT_EQ(schedule.Count(), 1u);
  EXPECT_FALSE(term.ran_out());
}

TEST_F(ScheduleWaitTest, WithoutStartDetectionTheQuestionComesBeforeEveryEntry) {
  TheSettings.StartToneIndex = 0;
  SetClockStart({2027, 1, 5, 9, 8, 55});
  Add(At(9, 9));
  Add(At(9, 10));
  WaitImages();
  term.Then([&] {
    EXPECT_TRUE(ScreenHas(" Confirm ")) << ScreenText();
    EXPECT_EQ(term.Find("Start detection is disabled."), (tv::Point{26, 11})) << ScreenText();
    EXPECT_TRUE(ScreenHas("Cancel"));
  });
  term.Key(tv::kbEnter);  // OK: the first entry is waited for and captured
  term.Idle(6000);
  term.Then([&] {
    EXPECT_EQ(recorder.calls.size(), 1u);
    EXPECT_TRUE(ScreenHas(" Confirm ")) << ScreenText();  // asked again for the second
  });
  term.Key(tv::kbEsc);  // Cancel: the wait ends
  term.Idle(70'000);
  term.Then([&] { EXPECT_EQ(Waiting(), nullptr); });
  term.Key(tv::kbAltX);
  RunApp();
  EXPECT_EQ(recorder.calls.size(), 1u);
  ASSERT_EQ(schedule.Count(), 1u);
  EXPECT_EQ(schedule.At(0), At(9, 10));
  EXPECT_FALSE(term.ran_out());
}

}  // namespace
}  // namespace orvex::test
