#include "platform/tv/tv_state.h"

#include "platform/tv/terminal.h"

namespace orvex::tv {

volatile std::sig_atomic_t g_end_requested = 0;

TvState& Tv() {
  static TvState state;
  return state;
}

TvManagers& Managers() {
  static TvManagers managers;
  return managers;
}

void ResetTvState() {
  Tv() = {};
  g_end_requested = 0;
}

}  // namespace orvex::tv
