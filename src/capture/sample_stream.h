// Edge timing and the sample stream: the serial-port interrupt times every
// signal edge with timer channel 0, a resampler inside the handler stores the
// running edge period at fixed tick intervals (PixelsPerLine samples per
// picture line), and the reader turns each period into a frequency in Hz.
// Taking the hardware over for a reception is receiver_hardware.h; the
// bounded wait for a signal that stops is signal_wait.h. The state of the
// first two is in receiver_state.h, that of the wait in capture_state.h.
#pragma once

#include <array>
#include <cstdint>

#include "platform/pc/machine_time.h"

#include "capture/receiver_model.h"

namespace orvex {

// Shorter periods read as 0; the bound keeps the quotient within 16 bits.
inline constexpr std::uint16_t kShortestPeriod = 19;

struct SampleRing {
  std::array<std::uint16_t, 1024> entries{};
  std::uint16_t write_position = 0;  // byte offset, 0..2046 in steps of 2
  std::uint16_t read_position = 0;
  std::uint16_t count = 0;
  bool operator==(const SampleRing&) const = default;
};

// The resampler inside EdgeInterrupt, in timer ticks (all 16-bit unsigned).
struct ResamplerState {
  std::uint16_t last_count = 0;  // the count at the previous edge; 0 at StartReceiver
  std::uint16_t tick_accumulator = 0;
  std::uint16_t current_step = 0;
  std::uint16_t step_whole = 0;
  std::uint16_t step_fraction = 0;  // 1/256
  std::uint16_t fraction_accumulator = 0;
  bool operator==(const ResamplerState&) const = default;
};

// When each sample was due: bookkeeping of our own beside the ring (the
// DOS program kept none), so that a picture line can be followed from the
// signal's edges to what the capture draws of them. The resampler notes,
// for every sample it stores, the machine time at which it was due: the
// edge's own time less the ticks the accumulator has run past the sample
// time. ReadFrequency keeps the due time of the sample it took last.
struct SampleClock {
  std::array<pc::MachineTime, 1024> due{};  // by ring entry
  pc::MachineTime edge_time = 0;            // of the edge being resampled
  // The due time of the sample ReadFrequency took last; kNever before the
  // first of a reception.
  pc::MachineTime last_read = pc::kNever;

  bool operator==(const SampleClock&) const = default;
};

// One counted edge through the resampler: the period in timer ticks since
// the previous counted edge is stored as often as sample times fall within
// it. EdgeInterrupt calls it; exposed so that the step pattern can be shown.
void ResampleEdge(std::uint16_t period);
// The serial-port interrupt handler (installed on the port's vector).
void EdgeInterrupt(void* context);

// Something beside the station that looks at every counted edge (the live
// start of capture_run.h surveys the transmission with it): called at
// interrupt level with the edge's period in timer ticks, after the
// resampler has taken it; nullptr for none.
using EdgeObserver = void (*)(void* context, std::uint16_t period);
struct EdgeObserverState {
  EdgeObserver observer = nullptr;
  void* context = nullptr;
  bool operator==(const EdgeObserverState&) const = default;
};
void SetEdgeObserver(EdgeObserver observer, void* context);

// Takes the next sample (waiting for it) and turns it into Hz. Every sample
// taken also steps the tone detector (ToneStep, tone_detector.h), so the
// tone waits need only read frequencies.
std::uint16_t ReadFrequency();
bool RingEmpty();

}  // namespace orvex
