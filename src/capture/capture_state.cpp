#include "capture/capture_state.h"

namespace orvex {

CaptureState TheCaptureState;

}  // namespace orvex
