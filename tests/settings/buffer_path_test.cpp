/*
 * Checks by table when NormaliseBufferPath adds a closing slash to a typed directory and when it
 * leaves the text alone.
 */
#include "settings/buffer_path.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

TEST(NormaliseBufferPath, AppendsASlashAfterALetterDigitOrDot) {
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
      {"C:", "C:"},
      {"/tmp/fax_", "/tmp/fax_"},
      {"FAX", "FAX/"},
  };
  // Text ending in a slash, colon or underscore, and empty text, stays as typed.
  for (const auto& c : cases)
    EXPECT_EQ(NormaliseBufferPath(c.typed), c.stored) << c.typed;
}

}  // namespace
}  // namespace orvex
