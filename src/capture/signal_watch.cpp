#include "capture/signal_watch.h"

#include "capture/capture_state.h"
#include "capture/keyboard_hook.h"
#include "capture/signal_wait.h"
#include "platform/pc/bios_keyboard.h"
#include "platform/pc/machine.h"

namespace orvex {

namespace {

constexpr std::uint16_t kBiosEscKey = 0x011B;     // scan code 1, character 27
constexpr std::uint16_t kBiosUpperSKey = 0x1F53;  // scan code 1Fh, "S"
constexpr std::uint16_t kBiosLowerSKey = 0x1F73;  // scan code 1Fh, "s"

// The recorded scan code stays for the capture loop, which ends the run on
// it as usual once the line is given up.
bool EndingScanCode() {
  if (TheKeyboardHook.key_flag == 0) return false;
  return TheKeyboardHook.scan_code == kScanEsc || TheKeyboardHook.scan_code == kScanEnter;
}

bool SaveKeyWaiting() {
  return pc::BiosKeyWaiting(kBiosUpperSKey) || pc::BiosKeyWaiting(kBiosLowerSKey);
}

SignalWait OnSignalLost(void* /*context*/) {
  if (pc::ActiveMachine().stop_requested()) {
    TheSignalWatch.end = ReceptionEnd::kStopped;
    return SignalWait::kGiveUp;
  }
  // "S" saves the picture on show also when the signal has gone, even for
  // good: the operator's choice comes before the end of a recording.
  if (TheSignalWatch.keys == KeyWatch::kBiosEscOrSave && SaveKeyWaiting()) {
    TheSignalWatch.end = ReceptionEnd::kOperatorKey;
    return SignalWait::kGiveUp;
  }
  if (TheSignalWatch.probe != nullptr && TheSignalWatch.probe(TheSignalWatch.probe_context)) {
    TheSignalWatch.end = ReceptionEnd::kSourceEnded;
    return SignalWait::kGiveUp;
  }
  const bool operator_ends = TheSignalWatch.keys == KeyWatch::kCapturedScanCode
                                 ? EndingScanCode()
                                 : pc::BiosKeyWaiting(kBiosEscKey);
  if (operator_ends) {
    TheSignalWatch.end = ReceptionEnd::kOperatorKey;
    return SignalWait::kGiveUp;
  }
  return SignalWait::kKeepWaiting;
}

}  // namespace

void SetSourceEndedProbe(SourceEndedProbe probe, void* context) {
  TheSignalWatch.probe = probe;
  TheSignalWatch.probe_context = context;
}

void WatchSignal(KeyWatch keys) {
  TheSignalWatch.keys = keys;
  TheSignalWatch.end = ReceptionEnd::kNone;
  TheSignalWatch.watching = true;
  SetSignalLostHook(&OnSignalLost, nullptr);
}

void SetKeyWatch(KeyWatch keys) {
  TheSignalWatch.keys = keys;
}

void UnwatchSignal() {
  TheSignalWatch.watching = false;
  SetSignalLostHook(nullptr, nullptr);
}

ReceptionEnd LastReceptionEnd() {
  return TheSignalWatch.end;
}

bool ReceptionWatched() {
  return TheSignalWatch.watching;
}

}  // namespace orvex
