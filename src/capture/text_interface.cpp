#include "capture/text_interface.h"

#include "capture/capture_state.h"
#include "platform/console/console.h"

namespace orvex {

// The console hands the terminal over and takes it back: on a plain
// terminal with everything written so far on show, under the text framework
// by stopping and starting its managers.
void SuspendTextInterface() {
  console::TheConsole().Suspend();
  TheTextInterface.suspended = true;
  ++TheTextInterface.suspensions;
}

void ResumeTextInterface() {
  console::TheConsole().Resume();
  TheTextInterface.suspended = false;
}

bool TextInterfaceSuspended() {
  return TheTextInterface.suspended;
}

unsigned TextInterfaceSuspensions() {
  return TheTextInterface.suspensions;
}

}  // namespace orvex
