/*
 * Ties a source to a machine and a DSR line: Start runs before the machine can ask for events, and
 * Stop before it lets the source go.
 */
#include "platform/receiver/sources/signal_source.h"

namespace orvex::receiver {

SignalSource::~SignalSource() {
  if (machine_) machine_->RemoveEventSource(this);
}

void SignalSource::Connect(pc::Machine& machine, pc::DsrLine& dsr) {
  Disconnect();
  machine_ = &machine;
  dsr_ = &dsr;
  Start(machine.Now());
  machine.AddEventSource(this);
}

void SignalSource::Disconnect() {
  if (!machine_) return;
  Stop();
  machine_->RemoveEventSource(this);
  machine_ = nullptr;
  dsr_ = nullptr;
}

}  // namespace orvex::receiver
