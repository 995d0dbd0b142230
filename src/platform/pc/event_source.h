// Something outside the program's thread of control that happens at a known
// machine time: a signal edge on DSR, a timer interrupt, a scripted key.
// The machine asks every source for its next event and runs the events in
// time order whenever machine time moves past them.
#pragma once

#include "platform/pc/machine_time.h"

namespace orvex::pc {

class EventSource {
 public:
  virtual ~EventSource() = default;
  // Time of the next event, kNever when there is none (yet).
  virtual MachineTime NextEventTime() const = 0;
  // Runs the event that NextEventTime() announced. The machine sets its clock
  // to that time for the duration of the call, so a device that reads the
  // timer from here sees the event's own time stamp.
  virtual void RunEvent() = 0;
};

}  // namespace orvex::pc
