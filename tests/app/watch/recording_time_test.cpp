// When a recording began: --start first, then the time its name carries in
// the shapes SDR programs write, then its modification time less its
// length; and the record says which.
#include "app/watch/recording_time.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <fstream>

#include "support/scoped_env.h"

namespace orvex::watch {
namespace {

// The text must be one that ParseIsoUtc accepts: the optional is dereferenced unchecked.
archive::UtcSeconds At(const char* iso) {
  return *archive::ParseIsoUtc(iso);
}

struct NamedCase {
  const char* name;
  const char* expected;  // nullptr: no time in the name
};

class RecordingNames : public ::testing::TestWithParam<NamedCase> {};

TEST_P(RecordingNames, CarryTheirTime) {
  const NamedCase& c = GetParam();
  const std::optional<archive::UtcSeconds> time = TimeInRecordingName(c.name);
  if (c.expected == nullptr) {
    // The message is built only when the check fails, so `*time` is read only when there is a
    // time.
    EXPECT_FALSE(time) << c.name << ": " << archive::IsoUtc(*time);
  } else {
    ASSERT_TRUE(time) << c.name;
    EXPECT_EQ(archive::IsoUtc(*time), c.expected) << c.name;
  }
}

// Both orders of date and time are covered: 07-48-04_25-10-2025 puts the time first and the day
// before the month, 20251025_074804 the date first. The frequency beside them must not be taken
// for either, and 0748z without a date gives no time.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RecordingNames,
    ::testing::Values(
        NamedCase{"audio_7880000Hz_07-48-04_25-10-2025.wav", "2025-10-25T07:48:04Z"},
        NamedCase{"/srv/rec/audio_4608100Hz_23-59-59_31-12-2024.wav", "2024-12-31T23:59:59Z"},
        NamedCase{"gqrx_20251025_074804_7880000.wav", "2025-10-25T07:48:04Z"},
        NamedCase{"kiwi_2025-10-25T07_48_04Z_7880.00_usb.wav", "2025-10-25T07:48:04Z"},
        NamedCase{"dwd-2025-10-25T07:48:04Z.flac", "2025-10-25T07:48:04Z"},
        NamedCase{"20251025T074804Z.wav", "2025-10-25T07:48:04Z"},
        NamedCase{"gya-4608khz-0748z.wav", nullptr},
        NamedCase{"gqrx_20251325_074804_7880000.wav", nullptr},         // month 13
        NamedCase{"audio_7880000Hz_25-48-04_25-10-2025.wav", nullptr},  // hour 25
        NamedCase{"fax.wav", nullptr}));

TEST(RecordingStart, TheOptionThenTheNameThenTheFilesTime) {
  test_env::TempDir dir;
  // Far from every other time here, so a result that fell back to the clock is told apart at once.
  const archive::UtcSeconds now = At("2030-01-01T00:00:00Z");
  const std::string named = dir / "gqrx_20251025_074804_7880000.wav";
  const std::string plain = dir / "fax.wav";
  for (const std::string& path : {named, plain})
    std::ofstream(path) << "x";
  // The recorder stopped writing at 08:00:00; the recording is 600 s long.
  const auto stopped = std::chrono::system_clock::to_time_t(At("2025-10-25T08:00:00Z"));
  // Access and modification time are both set; `named` keeps the time of its writing just now.
  const utimbuf times{stopped, stopped};
  ASSERT_EQ(utime(plain.c_str(), &times), 0);

  // The name carries 07:48:04 as well, so this shows the option winning over it.
  const RecordingStart given = StartOfRecording(named, 600, At("2025-01-01T12:00:00Z"), now);
  EXPECT_EQ(archive::IsoUtc(given.start), "2025-01-01T12:00:00Z");
  EXPECT_EQ(given.from, time_from::kOption);
  const RecordingStart by_name = StartOfRecording(named, 600, std::nullopt, now);
  EXPECT_EQ(archive::IsoUtc(by_name.start), "2025-10-25T07:48:04Z");
  EXPECT_EQ(by_name.from, time_from::kFileName);
  // 08:00:00 less 600 s is 07:50:00.
  const RecordingStart by_time = StartOfRecording(plain, 600, std::nullopt, now);
  EXPECT_EQ(archive::IsoUtc(by_time.start), "2025-10-25T07:50:00Z");
  EXPECT_EQ(by_time.from, time_from::kFileTime);
  // With no option, no time in the name "-" and no file behind it, the `now` passed in is the
  // start.
  const RecordingStart piped = StartOfRecording("-", 0, std::nullopt, now);
  EXPECT_EQ(piped.start, now);
  EXPECT_EQ(piped.from, time_from::kClock);
}

}  // namespace
}  // namespace orvex::watch
