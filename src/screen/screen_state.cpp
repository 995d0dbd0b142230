#include "screen/screen_state.h"

namespace orvex {

ScreenState TheScreenState;

}  // namespace orvex
