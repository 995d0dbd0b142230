#include "platform/stop/stop_as_esc.h"

#include "platform/pc/scan_codes.h"
#include "platform/stop/stop_signal.h"

namespace orvex {
namespace {

// How often Esc is pressed again: a screen that has just begun may not read
// the first one.
constexpr pc::MachineTime kStopKeyIntervalNs = 300'000'000;

}  // namespace

EscOnStopSignal::EscOnStopSignal(pc::Machine& machine) : machine_(machine) {
  hook_ = machine_.AddIdleHook([this] { OnIdle(); });
}

EscOnStopSignal::~EscOnStopSignal() {
  machine_.RemoveIdleHook(hook_);
}

void EscOnStopSignal::OnIdle() {
  if (!StopSignalled()) return;
  const pc::MachineTime now = machine_.Now();
  if (pressed_ && now - last_press_ < kStopKeyIntervalNs) return;
  pressed_ = true;
  last_press_ = now;
  machine_.keyboard().StrokeKey(pc::keys::kEsc);
}

StopAsEsc::Caught::Caught() {
  CatchStopSignals();
}

StopAsEsc::StopAsEsc(pc::Machine& machine) : esc_(machine) {}

StopAsEsc::~StopAsEsc() {
  ReleaseStopSignals();
}

}  // namespace orvex
