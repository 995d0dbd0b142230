// A square wave on a serial port's DSR input: toggles the line at a fixed
// frequency from `start` until `stop`, each edge at its exact time.
#pragma once

#include <cmath>

#include "platform/pc/event_source.h"
#include "platform/pc/machine.h"

namespace orvex::testing {

class FakeEdgeSource : public pc::EventSource {
 public:
  FakeEdgeSource(pc::Machine& machine, int com_number, double frequency_hz,
                 pc::MachineTime start = 0, pc::MachineTime stop = pc::kNever)
      : machine_(machine),
        line_(machine.SerialDsrLine(com_number)),
        half_period_ns_(1e9 / (2 * frequency_hz)),
        start_(start),
        stop_(stop) {
    machine_.AddEventSource(this);
  }
  ~FakeEdgeSource() override { machine_.RemoveEventSource(this); }
  FakeEdgeSource(const FakeEdgeSource&) = delete;
  FakeEdgeSource& operator=(const FakeEdgeSource&) = delete;

  pc::MachineTime NextEventTime() const override {
    const auto t = start_ + static_cast<pc::MachineTime>(
                                std::llround(static_cast<double>(edges_) * half_period_ns_));
    return t < stop_ ? t : pc::kNever;
  }
  void RunEvent() override {
    high_ = !high_;
    line_.SetDsr(high_, NextEventTime());
    ++edges_;
  }
  long long edges() const { return edges_; }

 private:
  pc::Machine& machine_;
  pc::DsrLine& line_;
  double half_period_ns_;
  pc::MachineTime start_;
  pc::MachineTime stop_;
  long long edges_ = 0;
  bool high_ = false;
};

}  // namespace orvex::testing
