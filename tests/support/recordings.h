// The off-air recordings that some tests decode. They lie outside the
// project, in the directory the build names (ORVEX_RECORDINGS_DIR); a clone
// without them skips those tests. When the build named a directory of its
// own (ORVEX_RECORDINGS_REQUIRED), a missing recording fails the test
// instead, so that a misplaced directory cannot pass as a skip.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace orvex::test {

inline constexpr bool kRecordingsRequired = ORVEX_RECORDINGS_REQUIRED != 0;

// For a test's SetUp or body: true when the recording at `path` is not
// there, for the test to skip. When the recordings are required, the test
// has failed as well, and fatally, so that a body does not run after its
// SetUp; the skip that follows leaves it failed.
inline bool RecordingMissing(const std::string& path) {
  if (std::filesystem::exists(path)) return false;
  if (kRecordingsRequired) {
    [&path] {
      FAIL() << "no recording at " << path
             << ", and the build requires the recordings (ORVEX_RECORDINGS_DIR)";
    }();
  }
  return true;
}

}  // namespace orvex::test
