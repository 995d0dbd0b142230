// The station as a person leaves it running: the program in a real terminal
// (tmux), on the host's clock, with the built-in test transmitter on COM1
// sending a small picture at 240 lines a minute. The station clock is set
// through Set clock to the start of a minute, an entry a minute ahead is
// inserted, and Wait images counts down, captures at the due time and saves
// a FIG file named after the date and time in the current directory; the
// entry is gone afterwards. And the DOS shell: EXIT brings every part of
// the screen back. These wait for what the program shows, in real time.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/cli/station_schedule.h"
#include "app/shell/schedule.h"
#include "settings/settings_record.h"
#include "support/headless_station.h"
#include "support/picture_fixtures.h"
#include "support/scoped_env.h"
#include "support/tmux_session.h"

namespace orvex {
namespace {

using test::TmuxSession;
using test_env::TempDir;

// The picture sent: the top of the test chart, 40 lines (ten seconds).
constexpr std::size_t kPictureLines = 40;
// From Wait images to the saved file: under a minute of waiting, then start
// tone, picture and stop tone.
constexpr int kCaptureDeadlineMs = 100'000;

class UnattendedStationTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  }

  // Settings at their defaults (240 lines a minute, start and stop tone,
  // black 1000 Hz, white 5000 Hz) without phasing, for a transmitter told to
  // send so, and drawn left to right, top down, so that the saved picture
  // reads as it was sent.
  void WriteSettings() const {
    SettingsRecord record = DefaultSettings();
    record.PhasingIndex = 0;
    record.XAxesIndex = 0;
    record.YAxesIndex = 0;
    std::ofstream(home_ / "ORVEX.CNF", std::ios::binary)
        .write(reinterpret_cast<const char*>(&record), sizeof record);
  }
  std::string SmallPicture() const {
    IndexedPicture picture = test::ChartTop();
    picture.pixels.rows.resize(kPictureLines);
    const std::string path = work_ / "small.png";
    test::WritePng(path, picture);
    return path;
  }
  std::string Station(const std::string& options) const {
    return std::string(ORVEX_PROGRAM) + " --graphics headless " + options;
  }
  test::TmuxOptions Options() const {
    return {.width = 80, .height = 25, .env = {{"ORVEX_HOME", home_.path()}, {"DISPLAY", ""}}};
  }
  static void Keep(const TmuxSession& tmux, const std::string& name) {
    std::filesystem::create_directories(test::TestOutputDir());
    std::ofstream(test::TestOutputDir() + "/" + name + ".txt") << tmux.ScreenText();
  }
  static std::string Row(const TmuxSession& tmux, std::size_t y) {
    const auto screen = tmux.Screen();
    return y < screen.size() ? screen[y] : std::string();
  }

  TempDir home_;
  TempDir work_;
  // The program starts where the test is: its pictures land in `work_`.
  test_env::ScopedCurrentDir in_work_{work_.path()};
};

// A schedule file given at the start fills Set schedule with its
// transmissions of today and tomorrow, on the station's clock.
TEST_F(UnattendedStationTest, TheScheduleFileFillsSetSchedule) {
  WriteSettings();
  const std::string file = work_ / "dwd.txt";
  std::ofstream(file) << "07:48 DWD lpm=120\n";
  std::vector<std::string> problems;
  const std::vector<DateTime> times = ReadStationSchedule(file, problems);
  ASSERT_EQ(times.size(), 2u);
  TmuxSession tmux(Station("--schedule " + file), Options());
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(tmux.WaitFor("Alt-X Exit")) << tmux.ScreenText();
  tmux.SendKeys({"M-p", "Enter"});
  ASSERT_TRUE(tmux.WaitFor("Set schedule")) << tmux.ScreenText();
  for (const DateTime& at : times)
    EXPECT_TRUE(tmux.WaitFor(ScheduleEntryText(MakeScheduleEntry(at)))) << tmux.ScreenText();
  Keep(tmux, "unattended_schedule_file");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForGone("Set schedule")) << tmux.ScreenText();
  tmux.SendKeys({"M-x"});
  EXPECT_TRUE(tmux.WaitForExit()) << tmux.ScreenText();
}

TEST_F(UnattendedStationTest, AnEntryAMinuteAheadIsCapturedSavedAndTakenOut) {
  WriteSettings();
  TmuxSession tmux(Station("--com1 transmitter:" + SmallPicture() +
                           ",lpm=240,black=1000,white=5000,phasing=none"),
                   Options());
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(tmux.WaitFor("Alt-X Exit")) << tmux.ScreenText();

  // Set clock: 10:00 on 5 January 2027.
  tmux.SendKeys({"M-o", "Enter"});
  ASSERT_TRUE(tmux.WaitFor("Set clock")) << tmux.ScreenText();
  tmux.SendText("10:00");
  tmux.SendKeys({"Tab"});
  tmux.SendText("05-01-2027");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("5 Jan 2027   10:00:0")) << tmux.ScreenText();

  // Set schedule: Insert 10:01 of the same day, then OK.
  tmux.SendKeys({"M-p", "Enter"});
  ASSERT_TRUE(tmux.WaitFor("Set schedule")) << tmux.ScreenText();
  tmux.SendKeys({"M-i"});
  ASSERT_TRUE(tmux.WaitFor("Date (UK)")) << tmux.ScreenText();
  tmux.SendText("10:01");
  tmux.SendKeys({"Tab"});
  tmux.SendText("05-01-2027");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("10:01   05 Jan 2027")) << tmux.ScreenText();
  Keep(tmux, "unattended_schedule");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForGone("Set schedule")) << tmux.ScreenText();

  // Wait images: the countdown, under five minutes, shows at once.
  tmux.SendKeys({"M-p", "Down", "Down", "Enter"});
  ASSERT_TRUE(tmux.WaitFor("Waiting for the next image ...")) << tmux.ScreenText();
  ASSERT_TRUE(tmux.WaitFor(" sec")) << tmux.ScreenText();
  Keep(tmux, "unattended_countdown");
  const std::string countdown = tmux.ScreenText();
  EXPECT_NE(countdown.find("Abort"), std::string::npos) << countdown;

  // At nine seconds before 10:01 the capture starts, and the picture is
  // saved under the date and time.
  const std::string saved = work_ / "05011001.FIG";
  EXPECT_TRUE(
      TmuxSession::WaitUntil([&] { return std::filesystem::exists(saved); }, kCaptureDeadlineMs))
      << tmux.ScreenText();
  // Once the wait has run out of entries, it says what it saved where (the
  // status line shows no keys meanwhile).
  ASSERT_TRUE(tmux.WaitFor(" Information ", kCaptureDeadlineMs)) << tmux.ScreenText();
  EXPECT_TRUE(tmux.WaitFor("Saved " + saved + ".")) << tmux.ScreenText();
  Keep(tmux, "unattended_after_capture");
  EXPECT_EQ(tmux.ScreenText().find("Waiting for the next image"), std::string::npos);
  EXPECT_EQ(tmux.ScreenText().find(" Error "), std::string::npos) << tmux.ScreenText();
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForGone(" Information ")) << tmux.ScreenText();
  ASSERT_TRUE(tmux.WaitFor("Alt-X Exit")) << tmux.ScreenText();

  // The entry is gone.
  tmux.SendKeys({"M-p", "Enter"});
  ASSERT_TRUE(tmux.WaitFor("Set schedule")) << tmux.ScreenText();
  EXPECT_TRUE(tmux.WaitFor("<empty>")) << tmux.ScreenText();
  EXPECT_EQ(tmux.ScreenText().find("10:01   05 Jan 2027"), std::string::npos);
  tmux.SendKeys({"Escape", "M-x"});
  ASSERT_TRUE(tmux.WaitForExit()) << tmux.ScreenText();
  EXPECT_EQ(tmux.ExitStatus(), 0);

  // The saved picture, as a person would look at it.
  const IndexedPicture received = test::ReadBack(saved);
  EXPECT_GT(received.pixels.height(), 10u);
  test::WritePng(test::TestOutputDir() + "/unattended_capture.png", received);
}

TEST_F(UnattendedStationTest, AfterTheDosShellEveryPartOfTheScreenIsDrawnAgain) {
  auto options = Options();
  options.env.emplace_back("COMSPEC", "/bin/sh");
  options.env.emplace_back("PS1", "shell$ ");
  TmuxSession tmux(Station("--com1 none"), options);
  ASSERT_TRUE(tmux.started());
  // The first start's box about what it assumed, closed.
  ASSERT_TRUE(tmux.WaitFor("No settings yet")) << tmux.ScreenText();
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForGone("No settings yet")) << tmux.ScreenText();
  ASSERT_TRUE(tmux.WaitFor("Alt-X Exit")) << tmux.ScreenText();
  // Once the clock shows, the screen as it was before the shell.
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return Row(tmux, 24).find(':') != std::string::npos; },
                                     TmuxSession::kDefaultTimeoutMs))
      << tmux.ScreenText();
  const std::vector<std::string> before = tmux.Screen();
  ASSERT_EQ(before.size(), 25u);
  Keep(tmux, "dos_shell_before");

  tmux.SendKeys({"M-f", "Down", "Down", "Enter"});
  ASSERT_TRUE(tmux.WaitFor("Type exit to return to FAX program...shell$")) << tmux.ScreenText();
  EXPECT_EQ(tmux.ScreenText().find("Alt-X Exit"), std::string::npos);
  Keep(tmux, "dos_shell");
  tmux.SendText("echo in-the-shell");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("\nin-the-shell\n")) << tmux.ScreenText();
  tmux.SendText("exit");
  tmux.SendKeys({"Enter"});

  // The menu bar, the desktop, the status line and the clock, all of them:
  // the screen as before, but for the time of day.
  ASSERT_TRUE(tmux.WaitFor("Alt-X Exit")) << tmux.ScreenText();
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return Row(tmux, 24).find(':') != std::string::npos; },
                                     TmuxSession::kDefaultTimeoutMs))
      << tmux.ScreenText();
  Keep(tmux, "dos_shell_back");
  const std::vector<std::string> after = tmux.Screen();
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t y = 0; y + 1 < after.size(); ++y)
    EXPECT_EQ(after[y], before[y]) << "row " << y;
  constexpr std::size_t kTimeWidth = 9;  // "hh:mm:ss" and a blank at the end
  const std::string status_before = before[24].substr(0, before[24].size() - kTimeWidth);
  EXPECT_EQ(after[24].substr(0, after[24].size() - kTimeWidth), status_before);
  EXPECT_NE(status_before.find("Alt-X Exit"), std::string::npos) << status_before;
  tmux.SendKeys({"M-x"});
  ASSERT_TRUE(tmux.WaitForExit()) << tmux.ScreenText();
  EXPECT_EQ(tmux.ExitStatus(), 0);
}

}  // namespace
}  // namespace orvex
