#include "capture/text_interface.h"

#include <cstdio>

namespace orvex {
namespace {

struct TextInterfaceState {
  bool suspended = false;
  unsigned suspensions = 0;
};

TextInterfaceState text_interface;

}  // namespace

// On the terminal the text interface has no system-error handler, memory or
// mode of its own to stop and start, and its keys are read by the graphics
// screen's own reader meanwhile (the station display); what must be handed
// over is the output: everything written has to be on the terminal before
// another screen owns it.
void SuspendTextInterface() {
  std::fflush(stdout);
  std::fflush(stderr);
  text_interface.suspended = true;
  ++text_interface.suspensions;
}

void ResumeTextInterface() {
  text_interface.suspended = false;
}

bool TextInterfaceSuspended() {
  return text_interface.suspended;
}

unsigned TextInterfaceSuspensions() {
  return text_interface.suspensions;
}

void ResetTextInterfaceState() {
  text_interface = TextInterfaceState{};
}

}  // namespace orvex
