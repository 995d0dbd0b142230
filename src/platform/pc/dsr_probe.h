// A probe on a serial port's DSR input: every edge goes on to the line it
// stands in front of (the UART) and, while one listens, to a listener as
// well, with the same time stamp. What the full-resolution picture of a
// reception is made from: the very edges the station's receiver times.
#pragma once

#include "platform/pc/dsr_line.h"

namespace orvex::pc {

class DsrProbe : public DsrLine {
 public:
  explicit DsrProbe(DsrLine& line) : line_(&line) {}
  // Null: nobody listens.
  void SetListener(DsrLine* listener) { listener_ = listener; }
  void SetDsr(bool high, MachineTime t) override {
    line_->SetDsr(high, t);
    if (listener_) listener_->SetDsr(high, t);
  }

 private:
  DsrLine* line_;
  DsrLine* listener_ = nullptr;
};

}  // namespace orvex::pc
