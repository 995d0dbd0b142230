// A stop signal (stop_signal.h) during a picture command: Esc is pressed on
// the machine's keyboard, again every so often, until the command has
// ended, so that every screen (the waits, the capture, the pan menu) ends as
// the operator would end it.
#pragma once

#include "platform/pc/machine.h"

namespace orvex {

// Presses Esc while StopSignalled(), for as long as it lives.
class EscOnStopSignal {
 public:
  explicit EscOnStopSignal(pc::Machine& machine);
  ~EscOnStopSignal();
  EscOnStopSignal(const EscOnStopSignal&) = delete;
  EscOnStopSignal& operator=(const EscOnStopSignal&) = delete;

 private:
  void OnIdle();

  pc::Machine& machine_;
  int hook_ = 0;
  bool pressed_ = false;
  pc::MachineTime last_press_ = 0;
};

// The same with the stop signals caught for its lifetime.
class StopAsEsc {
 public:
  explicit StopAsEsc(pc::Machine& machine);
  ~StopAsEsc();
  StopAsEsc(const StopAsEsc&) = delete;
  StopAsEsc& operator=(const StopAsEsc&) = delete;

 private:
  struct Caught {
    Caught();
  } caught_;
  EscOnStopSignal esc_;
};

}  // namespace orvex
