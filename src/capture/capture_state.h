// The capture's shared values, in one struct with one instance: the bounded
// wait and the watch for a signal that stops, the grey levels' mid
// frequency, the tone and phasing detectors, the capture run's keyboard hook
// and stage, and the text interface's suspension. (The receiver's own are in
// receiver_state.h.) They live for the whole run of the program;
// `TheCaptureState = {}` puts them back as they are when the program
// starts. The rest of the program reads them under their own names,
// references to the members; their types are the headers named beside them.
#pragma once

#include <cstdint>

#include "capture/capture_run.h"
#include "capture/keyboard_hook.h"
#include "capture/phasing_detector.h"
#include "capture/signal_wait.h"
#include "capture/signal_watch.h"
#include "capture/text_interface.h"
#include "capture/tone_detector.h"
#include "platform/pc/machine.h"

namespace orvex {

struct CaptureState {
  SignalWaitState signal_wait;    // signal_wait.h
  SignalWatchState signal_watch;  // signal_watch.h
  // (black + white) div 2: above it a frequency counts as white, at or below
  // it as black. Set at the start of every capture and by an accepted
  // calibration.
  std::uint16_t MidFrequency = 0;
  ToneDetector tone_detector;                  // tone_detector.h
  PhasingDetector phasing_detector;            // phasing_detector.h
  KeyboardHookState keyboard_hook;             // keyboard_hook.h
  pc::InterruptHandler saved_keyboard_vector;  // while the hook is installed
  TextInterfaceState text_interface;           // text_interface.h
  CaptureStage stage = CaptureStage::kNone;    // capture_run.h
  LineWatchState line_watch;                   // capture_run.h
  LiveStart* live_start = nullptr;             // capture_run.h

  bool operator==(const CaptureState&) const = default;
};

extern CaptureState TheCaptureState;

inline constexpr SignalWaitState& TheSignalWait = TheCaptureState.signal_wait;
inline constexpr SignalWatchState& TheSignalWatch = TheCaptureState.signal_watch;
inline constexpr std::uint16_t& MidFrequency = TheCaptureState.MidFrequency;
inline constexpr ToneDetector& TheToneDetector = TheCaptureState.tone_detector;
inline constexpr PhasingDetector& ThePhasingDetector = TheCaptureState.phasing_detector;
inline constexpr KeyboardHookState& TheKeyboardHook = TheCaptureState.keyboard_hook;
inline constexpr pc::InterruptHandler& SavedKeyboardVector = TheCaptureState.saved_keyboard_vector;
inline constexpr TextInterfaceState& TheTextInterface = TheCaptureState.text_interface;
inline constexpr CaptureStage& TheCaptureStage = TheCaptureState.stage;
inline constexpr LineWatchState& TheLineWatch = TheCaptureState.line_watch;
inline constexpr LiveStart*& TheLiveStart = TheCaptureState.live_start;

}  // namespace orvex
