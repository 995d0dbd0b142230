#include "app/station/stop_keys.h"

#include "capture/capture_run.h"
#include "capture/signal_watch.h"
#include "platform/pc/scan_codes.h"

namespace orvex {
namespace {

// How often Esc is pressed again.
constexpr pc::MachineTime kStopKeyIntervalNs = 300 * pc::kNanosPerMilli;

}  // namespace

void StopKeys::Press() {
  // A receiving screen would take Esc for the operator's "abandon".
  if (ReceptionWatched()) return;
  const pc::MachineTime now = machine_.Now();
  if (pressed_ && now - last_press_ < kStopKeyIntervalNs) return;
  pressed_ = true;
  last_press_ = now;
  const bool picture_waits = CurrentCaptureStage() == CaptureStage::kPanMenu;
  machine_.keyboard().StrokeKey(picture_waits ? pc::keys::kS : pc::keys::kEsc);
}

}  // namespace orvex
