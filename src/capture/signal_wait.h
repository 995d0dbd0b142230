// The sample stream's wait for a signal that has stopped. When the signal
// stops (a pulled cable, the end of a recording) no sample comes and a wait
// in ReadFrequency would never end. The wait is bounded: after every
// `kSignalWaitSliceMs` of machine time without a sample it asks the hook
// installed here whether to give up. When the hook says so, ReadFrequency
// returns 0 at once from then on and ReceptionStopped() is true until the
// next StartReceiver; the capture loops look at it and leave through
// StopReceiver as usual. Without a hook the wait gives up when an Esc waits
// in the BIOS keyboard buffer (the key stays there for the caller).
//
// A stop of the run (the machine's stop token) does not wait for the slice:
// the hook is asked at once, and the wait gives up whatever it answers.
//
// A loop that polls RingEmpty instead of waiting in ReadFrequency is covered
// too: RingEmpty asks the hook the same way, and once the reception has
// stopped it reports false, so that such a loop goes on to ReadFrequency and
// gets its 0 instead of polling for ever. Samples given up this way are not
// counted in SamplesRead.
//
// Which keys end the wait and when a source has run out is decided above,
// by the receiver screens' signal watch (signal_watch.h), whose hook it is.
#pragma once

#include <cstdint>

#include "platform/pc/machine_time.h"

namespace orvex {

inline constexpr std::uint32_t kSignalWaitSliceMs = 250;
enum class SignalWait { kKeepWaiting, kGiveUp };
using SignalLostHook = SignalWait (*)(void* context);

struct SignalWaitState {
  SignalLostHook hook = nullptr;
  void* context = nullptr;
  bool stopped = false;
  pc::MachineTime quiet_since = 0;  // the last sample taken, or the last question
  bool operator==(const SignalWaitState&) const = default;
};

void SetSignalLostHook(SignalLostHook hook, void* context);
bool ReceptionStopped();
// StartReceiver's part of it: the new reception has not stopped.
void ResetSignalWait();

// The sample stream's side. WaitForSample waits while the ring is empty and
// is false when the reception was given up meanwhile; GiveUpIfQuiet asks the
// hook once a slice has passed without a sample, and is true when it gave
// up; SampleTaken starts the quiet time again.
bool WaitForSample();
bool GiveUpIfQuiet();
void SampleTaken();

}  // namespace orvex
