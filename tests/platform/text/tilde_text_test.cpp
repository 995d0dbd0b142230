// Hot-key texts split into the runs shown in one colour each.
#include "platform/text/tilde_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex::text {
namespace {

// The runs as "text" for normal and "[text]" for highlighted ones.
std::string Shown(std::string_view text) {
  std::string shown;
  for (const TildeRun& run : TildeRuns(text))
    shown += run.highlight ? "[" + std::string(run.text) + "]" : std::string(run.text);
  return shown;
}

TEST(TildeText, EachTildeTogglesTheHighlightAndIsNotShown) {
  const struct {
    std::string_view text;
    std::string shown;
  } cases[] = {
      {"", ""},
      {"plain", "plain"},
      {"A~B", "A[B]"},
      {"~Esc~ Abort", "[Esc] Abort"},
      {"A~", "A[]"},  // a "~" that ends the text ends it
      {"~~", "[~]"},  // the character after a "~" is shown, a "~" too
      {"a~~b~c", "a[~b]c"},
      {"~CR~ End, ~S~ave", "[CR] End, [S]ave"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Shown(c.text), c.shown) << c.text;
}

TEST(TildeText, ARunFollowsEveryTilde) {
  const std::vector<TildeRun> runs = TildeRuns("x~y~");
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_FALSE(runs[0].highlight);
  EXPECT_TRUE(runs[1].highlight);
  EXPECT_FALSE(runs[2].highlight);
  EXPECT_TRUE(runs[2].text.empty());
}

}  // namespace
}  // namespace orvex::text
