/*
 * Checks the two steps a buffer path goes through: NormaliseBufferPath gives typed text its
 * closing slash, and BufferPlaceFor turns the stored path into a directory to use, falling back on
 * the station directory with a reason when the path will not do.
 */
#include "settings/buffer_path.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/scoped_env.h"

namespace orvex {
namespace {

// Empty text must stay empty: a slash added to it would name the root directory, while an empty
// path selects the station directory.
TEST(NormaliseBufferPath, AppendsASlashAfterAnyLastCharacterButASlash) {
  const struct {
    const char* typed;
    const char* stored;
  } cases[] = {
      {"/var/fax", "/var/fax/"},
      {"/var/fax/", "/var/fax/"},
      {"", ""},
      {"scratch2", "scratch2/"},
      {"..", "../"},
      {"/", "/"},
      {"C:", "C:/"},
      {"/tmp/fax_", "/tmp/fax_/"},
      {"/srv/fax-1", "/srv/fax-1/"},
      {"/srv/fax~", "/srv/fax~/"},
      {"/srv/bänder", "/srv/bänder/"},
      {"FAX", "FAX/"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NormaliseBufferPath(c.typed), c.stored) << c.typed;
}

TEST(BufferPlaceFor, TakesAnExistingDirectoryElseTheStationDirectoryAndSaysWhy) {
  test_env::TempDir dir;
  const std::string station = dir / "station/";
  // Must be set before BufferPlaceFor is called, as the expected fallback is this directory.
  const test_env::ScopedEnv home("ORVEX_HOME", station);
  std::filesystem::create_directory(dir / "buffer");
  const struct {
    std::string buffer_path;
    std::string directory;
    std::string refusal;  // a part of it; empty for none
  } cases[] = {
      {"", station, ""},
      {dir / "buffer/", dir / "buffer/", ""},
      {"../../../../etc", station, "(it does not end in \"/\" as a directory's name does)"},
      {dir / "missing/", station, "(it is not a directory)"},
      {dir / "buffer", station, "does not end in"},
      {"/tmp/\x1b[2J/", station, "the buffer path is refused (it holds control characters)"},
  };
  for (const auto& c : cases) {
    const BufferPlace place = BufferPlaceFor(c.buffer_path);
    EXPECT_EQ(place.directory, c.directory) << c.buffer_path;
    if (c.refusal.empty()) {
      EXPECT_EQ(place.refusal, "") << c.buffer_path;
    } else {
      // A refusal has to give both the reason and the directory used instead.
      EXPECT_NE(place.refusal.find(c.refusal), std::string::npos) << place.refusal;
      EXPECT_NE(place.refusal.find("goes to " + station), std::string::npos) << place.refusal;
    }
  }
}

}  // namespace
}  // namespace orvex
