// What a stop of the run does to the station's graphics screens: a
// reception under way ends through its signal watch, which keeps what was
// received (signal_watch.h); the pan menu with a received picture gets "S",
// which saves it; every other screen (the viewer, the palette editor, zoom)
// is ended as the operator would end it, with Esc on the machine's keyboard.
// The key is pressed again every so often until the command is over, since
// a screen that has just begun may not read the first one.
#pragma once

#include "platform/pc/machine.h"

namespace orvex {

class StopKeys {
 public:
  explicit StopKeys(pc::Machine& machine) : machine_(machine) {}
  StopKeys(const StopKeys&) = delete;
  StopKeys& operator=(const StopKeys&) = delete;

  // One busy-wait pass while the stop stands (the machine's stop hook).
  void Press();

 private:
  pc::Machine& machine_;
  bool pressed_ = false;
  pc::MachineTime last_press_ = 0;
};

}  // namespace orvex
