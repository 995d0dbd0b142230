// Keeping a reception abortable when its signal stops: the receiver screens'
// watch over the sample stream's bounded wait (signal_wait.h), which asks a
// hook every little while whether to give up. The screens install the hook
// here: it gives up when the operator presses Esc (or, during the capture
// run, Enter; during a free show's wait for the next image, "S"), when the
// signal source reports that it has ended (a recording that has run out),
// and at once when the run is stopped from outside (the machine's stop: a
// signal, Ctrl+C, a hang-up), which the wait asks about without waiting for
// the signal to go quiet. The key stays where it is, so the loop that is
// woken reads it as usual. After giving up, ReadFrequency returns 0 at once
// and ReceptionStopped() is true; the loops look at it and leave through
// StopReceiver, and LastReceptionEnd() says why.
//
// A stop ends a reception as the end of its source does and keeps what was
// received: the capture run ends as with Enter, and the picture it leaves is
// saved as "S" would save it (receiver_commands.h).
#pragma once

#include <cstdint>

namespace orvex {

enum class ReceptionEnd : std::uint8_t {
  kNone,         // the signal did not stop, or the hook is still waiting
  kOperatorKey,  // Esc (or Enter during the run) while no signal came
  kSourceEnded,  // the source has delivered its last sample
  kStopped,      // the run was stopped from outside
};

// Where the hook looks for the operator's keys.
enum class KeyWatch : std::uint8_t {
  kBiosKeyboard,      // Esc: start and phasing waits, calibration
  kBiosEscOrSave,     // Esc or "S" (either case): a free show's wait for the next image
  kCapturedScanCode,  // the capture run, with its keyboard hook installed
};

// A source that knows when it has run out (a recording, standard input)
// registers a probe here (the station does while its sources are connected);
// the hook asks it before looking at the keys. The probe stays until it is
// replaced or cleared with nullptr.
using SourceEndedProbe = bool (*)(void* context);
void SetSourceEndedProbe(SourceEndedProbe probe, void* context);

struct SignalWatchState {
  KeyWatch keys = KeyWatch::kBiosKeyboard;
  ReceptionEnd end = ReceptionEnd::kNone;
  SourceEndedProbe probe = nullptr;
  void* probe_context = nullptr;
  bool watching = false;  // between WatchSignal and UnwatchSignal
  bool operator==(const SignalWatchState&) const = default;
};

// Installs the hook for a receiver that StartReceiver has just started and
// forgets the previous reason.
void WatchSignal(KeyWatch keys);
// The capture run changes where the keys are looked for when it installs and
// removes its keyboard hook.
void SetKeyWatch(KeyWatch keys);
// Takes the hook away again.
void UnwatchSignal();
ReceptionEnd LastReceptionEnd();
// Whether a reception's signal is watched now: a screen of the receiver is
// listening (and a stop ends it through the watch, not with a key).
bool ReceptionWatched();

}  // namespace orvex
