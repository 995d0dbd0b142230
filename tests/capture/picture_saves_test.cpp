// What becomes of a captured picture that the file system will not take:
// the capture keeps it on screen with the pan menu, whose line says which
// file could not be written and why, until "S" saves it once the cause is
// mended (or Esc gives it up); the schedule's capture, with nobody there to
// mend anything, saves it in the station directory instead. Two captures in
// one minute leave two files. The file system is made to refuse by a file
// size limit (the disk is "full" until the limit goes) and by a current
// directory that no longer exists, which refuse the root user too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "capture/receiver_commands.h"
#include "capture/result_text.h"
#include "command_fixture.h"
#include "file_size_limit.h"
#include "files/files_state.h"
#include "files/image_load_save.h"
#include "platform/dos/dos_clock.h"
#include "platform/dos/dos_file.h"
#include "screen/display_driver.h"
#include "screen/key_menu.h"
#include "screen/screen_state.h"
#include "settings/settings_state.h"
#include "support/scoped_env.h"

namespace orvex {
namespace {

namespace keys = pc::keys;
using test::CommandTest;
using test::FileSizeLimit;

class PictureSavesTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // 5 January 2027, 10:00: every picture of the test is named 05011000.
    dos::SetHostClock([] { return std::int64_t{1'799'143'200'000}; });
    dos::ResetStationOffset();
    PictureSaves.clear();
  }
  void TearDown() override {
    CommandTest::TearDown();
    dos::SetHostClock({});
    dos::ResetStationOffset();
  }
  // Runs `work` once machine time passes `at`.
  void OnceAt(pc::MachineTime at, std::function<void()> work) {
    hooks_.push_back(station_.machine().AddIdleHook([this, at, work, done = false]() mutable {
      if (done || station_.machine().Now() < at) return;
      done = true;
      work();
    }));
  }
  ~PictureSavesTest() override {
    for (const int hook : hooks_)
      station_.machine().RemoveIdleHook(hook);
  }
  // The key-menu rows (page rows 0 to 9) as they are now.
  std::vector<int> MenuRows() const {
    std::vector<int> rows;
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 640; ++x)
        rows.push_back(station_.PagePixel(x, y));
    return rows;
  }
  // The key-menu rows as `text` draws them, the page left as it was.
  std::vector<int> MenuRowsOf(const std::string& text) {
    const std::vector<int> before = MenuRows();
    DrawKeyMenu(0, 0, text);
    const std::vector<int> drawn = MenuRows();
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 640; ++x)
        station_.SetPagePixel(x, y, before[static_cast<std::size_t>(y * 640 + x)]);
    return drawn;
  }

  std::vector<int> hooks_;
};

TEST_F(PictureSavesTest, TwoCapturesInOneMinuteLeaveTwoFiles) {
  ConnectTransmitter();
  for (int n = 0; n < 2; ++n) {
    station_.TypeKeyAt(At(StopToneOf(n) + 2), keys::kS);
    EXPECT_EQ(CaptureCommand(), kStatusDone);
  }
  EXPECT_EQ(SavedFiles(), (std::vector<std::string>{"05011000.FIG", "05011000_2.FIG"}));
  EXPECT_EQ(SavedPicturesText(PictureSaves),
            "Saved " + station_dir() + "05011000.FIG.\nSaved " + station_dir() + "05011000_2.FIG.");
  EXPECT_EQ(LastImageName, station_dir() + "05011000_2.FIG");
}

TEST_F(PictureSavesTest, ARefusedSaveKeepsThePictureAndSAgainSavesItOnceMended) {
  ConnectTransmitter();
  const std::string name = station_dir() + "05011000.FIG";
  FileSizeLimit full_disk(0);
  const double s = StopToneOf(0) + 2;
  station_.TypeKeyAt(At(s), keys::kS);
  bool note_shown = false;
  std::uint16_t lines_then = 0;
  OnceAt(At(s + 1), [&] {
    full_disk.Lift();  // the operator makes room
    // The line is 79 characters: a name that does not fit keeps its end.
    const std::string before = "~Not saved~ disk full (101): ";
    const std::string after = "  ~S~ again, ~Esc~ Abort";
    const std::size_t room = 79 - (before.size() - 2) - (after.size() - 4);
    const std::string shown =
        name.size() <= room ? name : "..." + name.substr(name.size() - (room - 3));
    note_shown = MenuRows() == MenuRowsOf(before + shown + after);
    lines_then = ImageLines;
    test::WriteTestPng(station_.Frame(), "capture_save_refused");
  });
  station_.TypeKeyAt(At(s + 2), keys::kS);
  EXPECT_EQ(CaptureCommand(), kStatusDone);
  EXPECT_TRUE(note_shown);
  EXPECT_GT(lines_then, 10);
  // The one file, whole: the failed save left nothing behind.
  EXPECT_EQ(SavedFiles(), (std::vector<std::string>{"05011000.FIG"}));
  ASSERT_EQ(OpenScreenImage(), 0);
  RgbPalette palette{};
  EXPECT_EQ(LoadFigImage(name, 1, palette), 0);
  EXPECT_EQ(ImageLines, lines_then);
  CloseScreenImage();
  ASSERT_EQ(PictureSaves.size(), 2u);
  EXPECT_EQ(PictureSaves[0].result, dos::kIoDiskFull);
  EXPECT_EQ(SavedPicturesText(PictureSaves), "Saved " + name + ".");
}

TEST_F(PictureSavesTest, ADirectoryWithoutWriteAccessKeepsThePictureUntilItHasIt) {
  // The current directory made read-only, then writable again by the
  // operator while the pan menu stands.
  const std::string dir = station_dir();
  std::filesystem::permissions(dir, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  if (access(dir.c_str(), W_OK) == 0) {
    std::filesystem::permissions(dir, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    GTEST_SKIP() << "the directory stays writable for this user (root may write anywhere)";
  }
  ConnectTransmitter();
  const double s = StopToneOf(0) + 2;
  station_.TypeKeyAt(At(s), keys::kS);
  std::vector<PictureSave> refused;
  OnceAt(At(s + 1), [&] {
    refused = PictureSaves;
    std::filesystem::permissions(dir, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);  // chmod u+w
  });
  station_.TypeKeyAt(At(s + 2), keys::kS);
  EXPECT_EQ(CaptureCommand(), kStatusDone);
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].result, dos::kIoAccessDenied);
  EXPECT_EQ(SavedFiles(), (std::vector<std::string>{"05011000.FIG"}));
  EXPECT_EQ(SavedPicturesText(PictureSaves), "Saved " + dir + "05011000.FIG.");
}

TEST_F(PictureSavesTest, EscAfterARefusedSaveGivesThePictureUpWithTheFailure) {
  ConnectTransmitter();
  FileSizeLimit full_disk(0);
  station_.TypeKeyAt(At(StopToneOf(0) + 2), keys::kS);
  station_.TypeKeyAt(At(StopToneOf(0) + 3), keys::kEsc);
  const std::uint16_t status = CaptureCommand();
  full_disk.Lift();
  EXPECT_EQ(status, dos::kIoDiskFull);
  EXPECT_TRUE(SavedFiles().empty());
  EXPECT_EQ(ResultReport(ResultTable::kReceiverCommand, status),
            "File I/O problem, in graphics environment.\n" + station_dir() +
                "05011000.FIG: disk full (101)");
}

TEST_F(PictureSavesTest, AStopAfterARefusedSaveTriesOnceMoreThenEndsWithTheFailure) {
  // A stop at the pan menu saves the picture as S does; when the disk
  // still refuses it, nobody is left to mend it: the capture ends with the
  // failure instead of trying again for as long as the stop stands.
  ConnectTransmitter();
  FileSizeLimit full_disk(0);
  const double s = StopToneOf(0) + 2;
  station_.TypeKeyAt(At(s), keys::kS);
  stop::StopToken& stop = station_.station().stop();
  OnceAt(At(s + 1), [&] { stop.Request(SIGTERM); });
  // Should it not end, an operator's Esc ends it at last.
  station_.TypeKeyAt(At(s + 30), keys::kEsc);
  const std::uint16_t status = CaptureCommand();
  const pc::MachineTime ended_at = station_.machine().Now();
  full_disk.Lift();
  EXPECT_EQ(status, dos::kIoDiskFull);
  EXPECT_LT(ended_at, At(s + 2));
  ASSERT_EQ(PictureSaves.size(), 2u);  // the operator's S and the stop's
  EXPECT_EQ(PictureSaves[1].result, dos::kIoDiskFull);
  EXPECT_TRUE(SavedFiles().empty());
}

TEST_F(PictureSavesTest, AScheduledCaptureThatCannotSaveHereSavesInTheStationDirectory) {
  ConnectTransmitter();
  test_env::TempDir station_home;
  test_env::ScopedEnv home("ORVEX_HOME", station_home.path());
  // A current directory that has gone: nothing can be made in it.
  const std::string gone = station_dir() + "gone";
  std::filesystem::create_directory(gone);
  std::filesystem::current_path(gone);
  std::filesystem::remove(gone);
  EXPECT_EQ(ScheduledCapture(), kStatusDone);
  const std::string saved = station_home.path() + "/05011000.FIG";
  EXPECT_TRUE(std::filesystem::exists(saved));
  ASSERT_EQ(PictureSaves.size(), 2u);
  EXPECT_EQ(SavedPicturesText(PictureSaves), "Not saved as " + PictureSaves[0].name + " (" +
                                                 ResultText(PictureSaves[0].result) + "), but as " +
                                                 saved + ".");
  EXPECT_NE(PictureSaves[0].result, 0);
  EXPECT_EQ(LastImageName, saved);
}

TEST_F(PictureSavesTest, AScheduledCaptureThatCanSaveNowhereSaysWhereItTried) {
  ConnectTransmitter();
  // The station directory cannot be made: a file stands where it would be.
  const std::string blocked = station_dir() + "blocked";
  std::ofstream(blocked) << "x";
  test_env::ScopedEnv home("ORVEX_HOME", blocked + "/orvex");
  FileSizeLimit full_disk(0);
  const std::uint16_t status = ScheduledCapture();
  full_disk.Lift();
  EXPECT_EQ(status, dos::kIoDiskFull);
  EXPECT_EQ(ResultReport(ResultTable::kScheduledCapture, status),
            "File I/O problem, in graphics environment.\n" + station_dir() +
                "05011000.FIG: disk full (101)");
  EXPECT_EQ(SavedFiles(), (std::vector<std::string>{"blocked"}));
}

}  // namespace
}  // namespace orvex
