/*
 * Keeps the framework's shared state in function-local statics, built on first use, so callers
 * need not care about initialization order between source files.
 */
#include "platform/tv/tv_state.h"

#include "platform/tv/terminal.h"

namespace orvex::tv {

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
  // Only the framework's own stop is cleared; a borrowed one keeps its state.
  Managers().own_stop.Clear();
}

stop::StopToken& StopInUse() {
  TvManagers& managers = Managers();
  return managers.stop != nullptr ? *managers.stop : managers.own_stop;
}

}  // namespace orvex::tv
