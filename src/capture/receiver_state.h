// The receiver's shared values, in one struct with one instance: the sample
// stream (the ring, the resampler, the samples read, the edge observer), what StartReceiver
// chose for the reception, and the machine state it took over. They live
// for the whole run of the program; `TheReceiverState = {}` puts them back
// as they are when the program starts. The rest of the program reads them
// under their own names, references to the members; their types are the
// headers named beside them.
#pragma once

#include <cstdint>

#include "capture/receiver_hardware.h"
#include "capture/sample_stream.h"

namespace orvex {

struct ReceiverState {
  SampleRing sample_ring;                    // sample_stream.h
  std::uint32_t SamplesRead = 0;             // since StartReceiver
  ResamplerState resampler;                  // sample_stream.h
  SampleClock sample_clock;                  // sample_stream.h
  ReceiverConfig config;                     // receiver_hardware.h
  CalibrationGeometry calibration_geometry;  // receiver_hardware.h
  // Samples per second divided by the edges timed per signal cycle: the
  // frequency a signal alternating at every sample would read as.
  std::uint16_t MarkerFrequency = 0;
  SavedMachineState saved_machine_state;  // receiver_hardware.h
  EdgeObserverState edge_observer;        // sample_stream.h

  bool operator==(const ReceiverState&) const = default;
};

extern ReceiverState TheReceiverState;

inline constexpr SampleRing& TheSampleRing = TheReceiverState.sample_ring;
inline constexpr std::uint32_t& SamplesRead = TheReceiverState.SamplesRead;
inline constexpr ResamplerState& TheResampler = TheReceiverState.resampler;
inline constexpr SampleClock& TheSampleClock = TheReceiverState.sample_clock;
inline constexpr ReceiverConfig& TheReceiverConfig = TheReceiverState.config;
inline constexpr CalibrationGeometry& TheCalibrationGeometry =
    TheReceiverState.calibration_geometry;
inline constexpr std::uint16_t& MarkerFrequency = TheReceiverState.MarkerFrequency;
inline constexpr SavedMachineState& TheSavedMachineState = TheReceiverState.saved_machine_state;
inline constexpr EdgeObserverState& TheEdgeObserver = TheReceiverState.edge_observer;

}  // namespace orvex
