#include "capture/signal_watch.h"

#include "capture/keyboard_hook.h"
#include "capture/sample_stream.h"
#include "platform/pc/bios_keyboard.h"

namespace orvex {

namespace {

constexpr std::uint16_t kBiosEscKey = 0x011B;     // scan code 1, character 27
constexpr std::uint16_t kBiosUpperSKey = 0x1F53;  // scan code 1Fh, "S"
constexpr std::uint16_t kBiosLowerSKey = 0x1F73;  // scan code 1Fh, "s"

struct SignalWatchState {
  KeyWatch keys = KeyWatch::kBiosKeyboard;
  ReceptionEnd end = ReceptionEnd::kNone;
  SourceEndedProbe probe = nullptr;
  void* probe_context = nullptr;
};

SignalWatchState watch;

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
  // "S" saves the picture on show also when the signal has gone, even for
  // good: the operator's choice comes before the end of a recording.
  if (watch.keys == KeyWatch::kBiosEscOrSave && SaveKeyWaiting()) {
    watch.end = ReceptionEnd::kOperatorKey;
    return SignalWait::kGiveUp;
  }
  if (watch.probe != nullptr && watch.probe(watch.probe_context)) {
    watch.end = ReceptionEnd::kSourceEnded;
    return SignalWait::kGiveUp;
  }
  const bool operator_ends = watch.keys == KeyWatch::kCapturedScanCode
                                 ? EndingScanCode()
                                 : pc::BiosKeyWaiting(kBiosEscKey);
  if (operator_ends) {
    watch.end = ReceptionEnd::kOperatorKey;
    return SignalWait::kGiveUp;
  }
  return SignalWait::kKeepWaiting;
}

}  // namespace

void SetSourceEndedProbe(SourceEndedProbe probe, void* context) {
  watch.probe = probe;
  watch.probe_context = context;
}

void WatchSignal(KeyWatch keys) {
  watch.keys = keys;
  watch.end = ReceptionEnd::kNone;
  SetSignalLostHook(&OnSignalLost, nullptr);
}

void SetKeyWatch(KeyWatch keys) {
  watch.keys = keys;
}

void UnwatchSignal() {
  SetSignalLostHook(nullptr, nullptr);
}

ReceptionEnd LastReceptionEnd() {
  return watch.end;
}

}  // namespace orvex
