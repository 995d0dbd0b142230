/*
 * Defines the objects that the capture's detectors, sample reader and keyboard hook share, and one
 * function that rebuilds them all in place.
 */
#include "capture/capture_state.h"

namespace orvex {

SampleRing TheSampleRing;
std::uint32_t SamplesRead = 0;
ResamplerState TheResampler;
ReceiverConfig TheReceiverConfig;
CalibrationGeometry TheCalibrationGeometry;
std::uint16_t MarkerFrequency = 0;
SavedMachineState TheSavedMachineState;
SignalWaitState TheSignalWait;
SignalWatchState TheSignalWatch;
std::uint16_t MidFrequency = 0;
ToneDetector TheToneDetector;
PhasingDetector ThePhasingDetector;
KeyboardHookState TheKeyboardHook;
pc::InterruptHandler SavedKeyboardVector;
TextInterfaceState TheTextInterface;
CaptureStage TheCaptureStage = CaptureStage::kNone;

// Only assigns fresh values and restores no interrupt vector. Run while the keyboard hook is
// installed, it would wipe SavedKeyboardVector, and RemoveKeyboardHook would then install an empty
// handler. A global added above needs a line here too.
void ResetCaptureState() {
  TheSampleRing = SampleRing{};
  SamplesRead = 0;
  TheResampler = ResamplerState{};
  TheReceiverConfig = ReceiverConfig{};
  TheCalibrationGeometry = CalibrationGeometry{};
  MarkerFrequency = 0;
  TheSavedMachineState = SavedMachineState{};
  TheSignalWait = SignalWaitState{};
  TheSignalWatch = SignalWatchState{};
  MidFrequency = 0;
  TheToneDetector = ToneDetector{};
  ThePhasingDetector = PhasingDetector{};
  TheKeyboardHook = KeyboardHookState{};
  SavedKeyboardVector = pc::InterruptHandler{};
  TheTextInterface = TextInterfaceState{};
  TheCaptureStage = CaptureStage::kNone;
}

}  // namespace orvex
