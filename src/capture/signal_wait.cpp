/*
 * Bounds the wait for a sample by the quiet time since `quiet_since` on the machine's clock.
 * Taking a sample, asking whether to give up and resetting all move that mark, so a slice counts
 * from the latest of them. A give-up sets `stopped`, which stays set until ResetSignalWait.
 */
#include "capture/signal_wait.h"

#include "capture/capture_state.h"
#include "capture/receiver_state.h"
#include "platform/pc/bios_keyboard.h"
#include "platform/pc/machine.h"

namespace orvex {
namespace {

constexpr std::uint16_t kEscKey = 0x011B;  // scan code 1, character 27
constexpr pc::MachineTime kSignalWaitSlice = kSignalWaitSliceMs * pc::kNanosPerMilli;

// Asks whether to give up on a signal that has stopped coming.
bool GiveUpOnSignal(pc::Machine& machine) {
  SignalWaitState& wait = TheSignalWait;
  // An installed hook replaces the Esc test. It is called even when a stop is requested, so it can
  // record the reason although its answer no longer matters.
  const bool asked_to_give_up =
      wait.hook ? wait.hook(wait.context) == SignalWait::kGiveUp : pc::BiosKeyWaiting(kEscKey);
  const bool give_up = asked_to_give_up || machine.stop_requested();
  // Without a new mark the slice would stay over, and WaitForSample would ask again on every pass.
  wait.quiet_since = machine.Now();
  if (give_up) wait.stopped = true;
  return give_up;
}

pc::MachineTime SliceEnd() {
  return TheSignalWait.quiet_since + kSignalWaitSlice;
}

// Time to ask the hook: a slice without a sample, or a stop.
bool SliceOver(const pc::Machine& machine) {
  return machine.Now() >= SliceEnd() || machine.stop_requested();
}

}  // namespace

bool WaitForSample() {
  pc::Machine& machine = pc::ActiveMachine();
  while (TheSampleRing.count == 0) {
    if (SliceOver(machine)) {
      if (GiveUpOnSignal(machine)) return false;
      continue;
    }
    // The loop looks at the ring again after idling, so a sample that has arrived wins over a stop
    // or a finished slice.
    machine.IdleUntil(SliceEnd(),
                      [&machine] { return TheSampleRing.count != 0 || machine.stop_requested(); });
  }
  return true;
}

bool GiveUpIfQuiet() {
  pc::Machine& machine = pc::ActiveMachine();
  return SliceOver(machine) && GiveUpOnSignal(machine);
}

void SampleTaken() {
  TheSignalWait.quiet_since = pc::ActiveMachine().Now();
}

void SetSignalLostHook(SignalLostHook hook, void* context) {
  TheSignalWait.hook = hook;
  TheSignalWait.context = context;
}

bool ReceptionStopped() {
  return TheSignalWait.stopped;
}

void ResetSignalWait() {
  TheSignalWait.stopped = false;
  TheSignalWait.quiet_since = pc::ActiveMachine().Now();
}

}  // namespace orvex
