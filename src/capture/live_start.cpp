#include "capture/live_start.h"

#include "capture/capture_state.h"
#include "platform/pc/ports.h"

namespace orvex {

void SetLiveStart(LiveStart* start) {
  TheLiveStart.start = start;
}

LiveStart* InstalledLiveStart() {
  return TheLiveStart.start;
}

void SetEdgeObserver(EdgeObserver observer, void* context) {
  // The interrupt handler reads the pair; it must never see half of it.
  pc::DisableInterrupts();
  TheLiveStart.observer = observer;
  TheLiveStart.observer_context = context;
  pc::EnableInterrupts();
}

}  // namespace orvex
