/*
 * Keeps the framework's shared state, built on first use, and a reset that also drops a pending
 * end request.
 */
#include "platform/tv/tv_state.h"

#include "platform/tv/terminal.h"

namespace orvex::tv {

volatile std::sig_atomic_t g_end_requested = 0;

TvState& Tv() {
  static TvState state;
  return state;
}

void ResetTvState() {
  TvState& s = Tv();
  s.program = nullptr;
  s.top_view = nullptr;
  s.drawing = {};
  s.screen_dirty = true;
  s.screen_lost = true;
  s.history.clear();
  g_end_requested = 0;
}

}  // namespace orvex::tv
