/*
 * Checks that a station directory has one holder at a time, that destroying the holder frees it,
 * and that a failed Take explains itself through holder().
 */
#include "platform/dos/station_lock.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "support/scoped_env.h"

namespace orvex::dos {
namespace {

TEST(StationLock, TheSecondStationOnADirectoryIsToldWhoHoldsIt) {
  test_env::TempDir dir;
  // The test does not create this directory, yet Take must succeed on it.
  const std::string station = dir / "station/";
  StationLock first;
  EXPECT_EQ(first.Take(station), StationLock::State::kHeld);
  // Both locks live in one process, so the exclusion has to work between objects too, and the
  // holder reported is this very process.
  StationLock second;
  EXPECT_EQ(second.Take(station), StationLock::State::kElsewhere);
  EXPECT_EQ(second.holder(), "process " + std::to_string(getpid()));
}

TEST(StationLock, TheLockGoesWithItsStation) {
  test_env::TempDir dir;
  const std::string station = dir.path() + "/";
  {
    StationLock first;
    ASSERT_EQ(first.Take(station), StationLock::State::kHeld);
  }
  EXPECT_FALSE(std::filesystem::exists(station + kStationLockName));  // no trace left
  StationLock next;
  EXPECT_EQ(next.Take(station), StationLock::State::kHeld);
}

TEST(StationLock, ADirectoryThatCannotHoldALockSaysSo) {
  test_env::TempDir dir;
  // A plain file stands where the directory should be, so no lock file can be created beneath it.
  std::ofstream(dir / "plain") << "x";
  StationLock lock;
  EXPECT_EQ(lock.Take(dir / "plain/"), StationLock::State::kUnavailable);
  EXPECT_NE(lock.holder().find("plain/orvex.lock"), std::string::npos);
}

}  // namespace
}  // namespace orvex::dos
