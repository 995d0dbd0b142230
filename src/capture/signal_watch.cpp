#include "capture/signal_watch.h"

#include "capture/keyboard_hook.h"
#include "capture/sample_stream.h"
#include "screen/screen_image.h"

namespace orvex {

namespace {

struct SignalWatchState {
  KeyWatch keys = KeyWatch::kBiosKeyboard;
  ReceptionEnd end = ReceptionEnd::kNone;
  bool has_kept_key = false;
  std::uint8_t kept_key = 0;
  SourceEndedProbe probe = nullptr;
  void* probe_context = nullptr;
};

SignalWatchState watch;

// Reads the BIOS keys that arrived meanwhile and keeps the last one; a kept
// Esc is not overwritten and gives up, so the wait that is woken reads it as
// its key.
bool EscFromBiosKeys() {
  while (KeyPressed()) {
    const std::uint8_t key = ReadKeyCode();
    if (!(watch.has_kept_key && watch.kept_key == kKeyEsc)) {
      watch.kept_key = key;
      watch.has_kept_key = true;
    }
  }
  return watch.has_kept_key && watch.kept_key == kKeyEsc;
}

// The scan code stays recorded for the capture loop, which ends the run on
// it as usual once the line is given up.
bool EndingScanCode() {
  if (TheKeyboardHook.key_flag == 0) return false;
  return TheKeyboardHook.scan_code == kScanEsc || TheKeyboardHook.scan_code == kScanEnter;
}

SignalWait OnSignalLost(void* /*context*/) {
  if (watch.probe != nullptr && watch.probe(watch.probe_context)) {
    watch.end = ReceptionEnd::kSourceEnded;
    return SignalWait::kGiveUp;
  }
  const bool operator_ends =
      watch.keys == KeyWatch::kBiosKeyboard ? EscFromBiosKeys() : EndingScanCode();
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
  watch.has_kept_key = false;
  watch.kept_key = 0;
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

bool ReceiverKeyPressed() {
  return watch.has_kept_key || KeyPressed();
}

std::uint8_t ReceiverReadKey() {
  if (watch.has_kept_key) {
    watch.has_kept_key = false;
    return watch.kept_key;
  }
  return ReadKeyCode();
}

std::uint8_t UpperKey(std::uint8_t key) {
  return key >= 'a' && key <= 'z' ? static_cast<std::uint8_t>(key - 'a' + 'A') : key;
}

}  // namespace orvex
