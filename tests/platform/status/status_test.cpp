/*
 * Checks that a Status tells success from failure and keeps the code and words it was made with.
 */
#include "platform/status/status.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace orvex {
namespace {

TEST(Status, SuccessHasNoCodeAndNoWords) {
  const Status ok;
  EXPECT_TRUE(ok.ok());
  EXPECT_TRUE(static_cast<bool>(ok));
  EXPECT_EQ(ok.text, "");
}

TEST(Status, AFailureCarriesItsWordsAndCode) {
  // FromErrno puts the subject and ": " before the system's message; with an empty subject the
  // message stands alone, without the colon, as the EACCES case shows.
  const struct {
    Status status;
    int code;
    const char* text;
  } cases[] = {
      {Status::Failed("--lpm: '90' is not one of 60|120|240"), Status::kFailed,
       "--lpm: '90' is not one of 60|120|240"},
      {Status::FromErrno(ENOENT, "chart.wav"), ENOENT, "chart.wav: No such file or directory"},
      {Status::FromErrno(EACCES, ""), EACCES, "Permission denied"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(c.status.ok()) << c.text;
    EXPECT_EQ(c.status.code, c.code) << c.text;
    EXPECT_EQ(c.status.text, c.text);
  }
  // A call that failed without setting errno is still a failure.
  EXPECT_FALSE(Status::FromErrno(0, "lp").ok());
}

}  // namespace
}  // namespace orvex
