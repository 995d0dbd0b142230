// What stands behind a serial port's DSR input: a source of time-stamped
// signal edges. A source is an event source of the emulated machine; once
// connected, each edge runs as an event at its own time and drives the DSR
// line with that time stamp.
//
// Sources that replay something (a file, the test transmitter) run on the
// machine's clock: the signal starts at the moment of Connect and its edges
// are produced lazily as machine time reaches them. Live sources (a sound
// card, a real serial port) time-stamp their edges with the host's monotonic
// clock on a thread of their own, and the machine picks them up.
#pragma once

#include <string>

#include "platform/pc/dsr_line.h"
#include "platform/pc/event_source.h"
#include "platform/pc/machine.h"
#include "platform/pc/machine_time.h"

namespace orvex::receiver {

class SignalSource : public pc::EventSource {
 public:
  explicit SignalSource(std::string description) : description_(std::move(description)) {}
  // A derived source with a thread stops it (Disconnect) in its own destructor.
  ~SignalSource() override;
  SignalSource(const SignalSource&) = delete;
  SignalSource& operator=(const SignalSource&) = delete;

  // Starts driving `dsr`; the signal begins at the machine's present time.
  // Connecting again first disconnects.
  void Connect(pc::Machine& machine, pc::DsrLine& dsr);
  // Stops driving the line; no event runs afterwards.
  void Disconnect();
  bool connected() const { return machine_ != nullptr; }

  // True once no edge will ever come again: the file or transmission ended,
  // the device failed, or nothing is connected.
  virtual bool Ended() const = 0;
  // True once the signal reaches the line: a live device's stream has begun
  // (a sound card takes a moment after Connect). A replay flows at once.
  virtual bool Flowing() const { return true; }
  // How long after an edge a live source knows of it at most (0 for a
  // replay, whose edges are known ahead); see Machine::SetLiveSourceLatency.
  virtual pc::MachineTime Latency() const { return 0; }
  // What the source is, for messages: "audio file \"x.wav\"", "none".
  const std::string& description() const { return description_; }

 protected:
  // Called by Connect, with the machine time at which the signal begins.
  virtual void Start(pc::MachineTime start) = 0;
  // Called by Disconnect before the source leaves the machine.
  virtual void Stop() {}

  pc::Machine* machine() const { return machine_; }
  pc::DsrLine* dsr() const { return dsr_; }

 private:
  std::string description_;
  pc::Machine* machine_ = nullptr;
  pc::DsrLine* dsr_ = nullptr;
};

// Nothing connected: DSR never changes.
class NoneSource : public SignalSource {
 public:
  NoneSource() : SignalSource("none") {}
  pc::MachineTime NextEventTime() const override { return pc::kNever; }
  void RunEvent() override {}
  bool Ended() const override { return true; }

 protected:
  void Start(pc::MachineTime) override {}
};

}  // namespace orvex::receiver
