// The receiver capture's globals, all in one place: the sample stream and
// the hardware it takes over, the bounded wait and the watch for a signal
// that stops, the grey levels' mid frequency, the tone and phasing
// detectors, the capture run's keyboard hook and stage, and the text
// interface's suspension. They live for the whole run of the program; their types are
// the headers named beside them.
#pragma once

#include <cstdint>

#include "capture/capture_run.h"
#include "capture/keyboard_hook.h"
#include "capture/phasing_detector.h"
#include "capture/receiver_hardware.h"
#include "capture/sample_stream.h"
#include "capture/signal_wait.h"
#include "capture/signal_watch.h"
#include "capture/text_interface.h"
#include "capture/tone_detector.h"
#include "platform/pc/machine.h"

namespace orvex {

extern SampleRing TheSampleRing;          // sample_stream.h
extern std::uint32_t SamplesRead;         // since StartReceiver
extern ResamplerState TheResampler;       // sample_stream.h
extern ReceiverConfig TheReceiverConfig;  // receiver_hardware.h
extern CalibrationGeometry TheCalibrationGeometry;
// Samples per second divided by the edges timed per signal cycle: the
// frequency a signal alternating at every sample would read as.
extern std::uint16_t MarkerFrequency;
extern SavedMachineState TheSavedMachineState;  // receiver_hardware.h
extern SignalWaitState TheSignalWait;           // signal_wait.h
extern SignalWatchState TheSignalWatch;         // signal_watch.h
// (black + white) div 2: above it a frequency counts as white, at or below it
// as black. Set at the start of every capture and by an accepted calibration.
extern std::uint16_t MidFrequency;
extern ToneDetector TheToneDetector;              // tone_detector.h
extern PhasingDetector ThePhasingDetector;        // phasing_detector.h
extern KeyboardHookState TheKeyboardHook;         // keyboard_hook.h
extern pc::InterruptHandler SavedKeyboardVector;  // while the hook is installed
extern TextInterfaceState TheTextInterface;
extern CaptureStage TheCaptureStage;  // capture_run.h       // text_interface.h

// Puts every value back as it is when the program starts (the station does,
// as it is built).
void ResetCaptureState();

}  // namespace orvex
