// The unattended station's engine on a station of the test's own, on
// virtual time, with the test transmitter as its live input: a schedule of
// two daily transmissions is listened for from a minute before each and
// received, then the next day's; and a day of forty of them leaves forty
// pictures with their records, with memory and open descriptors as they
// were after the first.
#include "app/watch/watch_run.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "archive/archive_listing.h"
#include "screen/screen_state.h"
#include "support/headless_station.h"
#include "support/scoped_env.h"

namespace orvex::watch {
namespace {

// The run's log lines, each handed to `on_line` as it is written.
class LogLines {
 public:
  explicit LogLines(std::function<void(const std::string&)> on_line)
      : on_line_(std::move(on_line)) {
    file_ = fopencookie(this, "w", {nullptr, &LogLines::Write, nullptr, nullptr});
    setvbuf(file_, nullptr, _IOLBF, 0);
  }
  ~LogLines() { std::fclose(file_); }
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;
  std::FILE* file() { return file_; }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  static ssize_t Write(void* cookie, const char* bytes, std::size_t size) {
    auto& self = *static_cast<LogLines*>(cookie);
    self.pending_.append(bytes, size);
    for (std::size_t end; (end = self.pending_.find('\n')) != std::string::npos;) {
      const std::string line = self.pending_.substr(0, end);
      self.pending_.erase(0, end + 1);
      self.lines_.push_back(line);
      self.on_line_(line);
    }
    return static_cast<ssize_t>(size);
  }
  std::function<void(const std::string&)> on_line_;
  std::FILE* file_ = nullptr;
  std::string pending_;
  std::vector<std::string> lines_;
};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

long ResidentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

int OpenDescriptors() {
  int count = 0;
  DIR* fds = opendir("/proc/self/fd");
  while (const dirent* entry = readdir(fds))
    if (entry->d_name[0] != '.') ++count;
  closedir(fds);
  return count;
}

std::vector<archive::ArchiveEntry> Oldest(const std::string& dir) {
  std::vector<std::string> problems;
  std::vector<archive::ArchiveEntry> entries = archive::ListArchive(dir, problems);
  EXPECT_TRUE(problems.empty()) << problems.front();
  std::reverse(entries.begin(), entries.end());
  return entries;
}

class WatchRunTest : public ::testing::Test {
 protected:
  // Runs the engine on the schedule `schedule` from `start` until `pictures`
  // have been saved.
  std::vector<std::string> Run(const std::string& schedule, const char* start, int pictures,
                               const std::function<void(int saved)>& on_saved = {},
                               bool full = false, int stop_at_rows = 0) {
    std::ofstream(dir_ / "schedule") << schedule;
    test::HeadlessStation station({.virtual_time_limit = 3 * 24 * 3600 * pc::kNanosPerSecond});
    const int hook = station.machine().AddIdleHook([&] {
      if (stop_at_rows > 0 && ImageLines >= stop_at_rows) station.station().stop().Request(SIGTERM);
    });
    int saved = 0;
    LogLines log([&](const std::string& line) {
      if (line.find("orvex watch: saved ") != 0) return;
      ++saved;
      if (on_saved) on_saved(saved);
      if (saved == pictures) station.station().stop().Request(SIGTERM);
    });
    WatchSetup setup;
    setup.decoder.input = "transmitter,lpm=240";
    setup.decoder.progress = ProgressStyle::kQuiet;
    setup.decoder.log = nullptr;
    setup.archive_dir = dir_ / "archive";
    setup.schedule_path = dir_ / "schedule";
    setup.start = archive::ParseIsoUtc(start);
    setup.log = log.file();
    setup.decoder.full_resolution = full;
    const WatchResult result = RunWatch(station.station(), setup);
    station.machine().RemoveIdleHook(hook);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.pictures, pictures);
    std::fflush(log.file());
    return log.lines();
  }

  test_env::TempDir dir_;
  test_env::ScopedEnv env_{"ORVEX_HOME", dir_.path()};
};

TEST_F(WatchRunTest, TwoDailyEntriesAreHeardAndThenTheNextDays) {
  const std::vector<std::string> log = Run("00:10 DWD\n00:40 NOAA\n", "2027-01-01T00:00:00Z", 3);
  const std::vector<archive::ArchiveEntry> entries = Oldest(dir_ / "archive");
  ASSERT_EQ(entries.size(), 3u);
  // Listened for from a minute before each: each began within it (the
  // transmitter sends from the moment it is listened to).
  const char* expected[][3] = {{"2027-01-01", "DWD", "00:09"},
                               {"2027-01-01", "NOAA", "00:39"},
                               {"2027-01-02", "DWD", "00:09"}};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].day, expected[i][0]);
    EXPECT_EQ(entries[i].record.label, expected[i][1]);
    EXPECT_GE(archive::IsoUtc(entries[i].record.start).substr(11, 5), expected[i][2]) << i;
    EXPECT_EQ(entries[i].record.time_from, "option");
    EXPECT_GT(entries[i].record.rows, 100);
  }
  // Each settled by itself from what the transmitter sends.
  for (const archive::ArchiveEntry& entry : entries) {
    EXPECT_EQ(entry.record.lpm, 240);
    EXPECT_EQ(entry.record.stop, "stop tone");
    EXPECT_GE(entry.record.quality.value_or(0), 0.95);
  }
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& line) {
                            return line.find("orvex watch: listening for ") == 0;
                          }),
            3);
}

// SIGTERM during a picture saves what was received ("stopped"), with its
// full-resolution picture named in the record.
TEST_F(WatchRunTest, AStopSavesThePictureUnderWayAtBothResolutions) {
  const std::vector<std::string> log =
      Run("00:10 DWD\n", "2027-01-01T00:00:00Z", 1, {}, /*full=*/true, /*stop_at_rows=*/60);
  const std::vector<archive::ArchiveEntry> entries = Oldest(dir_ / "archive");
  ASSERT_EQ(entries.size(), 1u);
  const archive::PictureRecord& record = entries[0].record;
  EXPECT_EQ(record.stop, "stopped");
  EXPECT_GE(record.rows, 60);
  EXPECT_LT(record.rows, 100);
  EXPECT_EQ(record.full, entries[0].stem + ".full.png");
  EXPECT_TRUE(std::filesystem::exists(dir_ / ("archive/" + entries[0].day + "/" + record.full)));
  EXPECT_EQ(log.back(), "orvex watch: 1 picture saved");
  EXPECT_NE(std::find(log.begin(), log.end(), "orvex watch: stopped"), log.end());
}

TEST_F(WatchRunTest, ADayOfFortyTransmissionsLeavesNothingBehind) {
  // A day of them; under AddressSanitizer, which runs each ten times
  // slower, its first hours.
  constexpr int kTransmissions = kAddressSanitizer ? 10 : 40;
  constexpr int kMinutesApart = 36;  // 40 a day
  std::string schedule;
  for (int n = 0; n < kTransmissions; ++n) {
    char line[32];
    const int minute = n * kMinutesApart;
    std::snprintf(line, sizeof line, "%02d:%02d S%d\n", minute / 60, minute % 60, n);
    schedule += line;
  }
  long first_kb = 0;
  int first_fds = 0;
  long last_kb = 0;
  int last_fds = 0;
  Run(schedule, "2026-12-31T23:58:00Z", kTransmissions, [&](int saved) {
    if (saved == 1) {
      first_kb = ResidentKilobytes();
      first_fds = OpenDescriptors();
    }
    last_kb = ResidentKilobytes();
    last_fds = OpenDescriptors();
  });
  const std::vector<archive::ArchiveEntry> entries = Oldest(dir_ / "archive");
  ASSERT_EQ(entries.size(), static_cast<std::size_t>(kTransmissions));
  for (int n = 0; n < kTransmissions; ++n)
    EXPECT_EQ(entries[static_cast<std::size_t>(n)].record.label, "S" + std::to_string(n));
  std::printf(
      "after the first picture: %ld KB resident, %d descriptors; after the last: %ld KB, "
      "%d descriptors\n",
      first_kb, first_fds, last_kb, last_fds);
  EXPECT_EQ(last_fds, first_fds);
  // The heap settles after the first reception or two and then moves by a
  // few hundred KB with what each one allocates and frees; a leak of the
  // reception's buffers (a page, a picture, the audio) would add more than
  // this in forty.
  constexpr long kAllocatorSlackKb = 2048;
  // Under AddressSanitizer freed memory waits in its quarantine (up to
  // 256 MB) before it is reused, so the resident size tells nothing there;
  // its leak check covers the same ground.
  if (!kAddressSanitizer) {
    EXPECT_LE(last_kb - first_kb, kAllocatorSlackKb);
  }
}

}  // namespace
}  // namespace orvex::watch
