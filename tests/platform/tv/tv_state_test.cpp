/*
 * Changes flags, drawing state and history in the shared state, then checks that ResetTvState()
 * brings back what a default-built TvState holds.
 */
#include "platform/tv/tv_state.h"

#include <gtest/gtest.h>

namespace orvex::tv {
namespace {

TEST(TvState, AResetStateEqualsAFreshOne) {
  TvState& tv = Tv();
  tv.screen_dirty = false;
  tv.screen_lost = false;
  tv.drawing.origin = {3, 4};
  tv.history[1].push_back("*.GIF");
  EXPECT_FALSE(tv == TvState{});
  ResetTvState();
  EXPECT_TRUE(tv == TvState{});
  EXPECT_TRUE(tv.history.empty());
}

}  // namespace
}  // namespace orvex::tv
