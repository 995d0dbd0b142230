// The line side of a serial port's DSR input: what the receiver interface
// (a squarer on audio, a real serial port, a test fake) drives.
#pragma once

#include "platform/pc/machine_time.h"

namespace orvex::pc {

class DsrLine {
 public:
  virtual ~DsrLine() = default;
  // The input changed to `high` at machine time `t` (the edge's own time
  // stamp; the machine's clock stands at `t` while the call runs).
  virtual void SetDsr(bool high, MachineTime t) = 0;
};

}  // namespace orvex::pc
