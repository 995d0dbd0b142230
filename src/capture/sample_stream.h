// Edge timing and the sample stream: the serial-port interrupt times every
// signal edge with timer channel 0, a resampler inside the handler stores the
// running edge period at fixed tick intervals (PixelsPerLine samples per
// picture line), and the reader turns each period into a frequency in Hz.
// Also the taking over and giving back of the PC hardware for a reception and
// the correction of the DOS time of day afterwards.
#pragma once

#include <array>
#include <cstdint>

#include "platform/pc/machine.h"

namespace orvex {

inline constexpr std::uint16_t PixelsPerLine = 640;

struct SampleRing {
  std::array<std::uint16_t, 1024> entries{};
  std::uint16_t write_position = 0;  // byte offset, 0..2046 in steps of 2
  std::uint16_t read_position = 0;
  std::uint16_t count = 0;
};

extern SampleRing TheSampleRing;
extern std::uint32_t SamplesRead;

// The resampler inside EdgeInterrupt, in timer ticks (all 16-bit unsigned).
struct ResamplerState {
  std::uint16_t last_count = 0;  // kept from one reception to the next
  std::uint16_t tick_accumulator = 0;
  std::uint16_t current_step = 0;
  std::uint16_t step_whole = 0;
  std::uint16_t step_fraction = 0;  // 1/256
  std::uint16_t fraction_accumulator = 0;
};
extern ResamplerState TheResampler;

// What StartReceiver chose for this reception.
struct ReceiverConfig {
  pc::Port uart_base = 0x3F8;
  std::uint8_t interrupt_vector = 0x0C;
  std::uint8_t controller_bit = 0x10;
  std::uint8_t EdgeMask = 0x22;
  std::uint32_t FrequencyConstant = 1190000;
  std::uint8_t edges_per_cycle = 1;
  std::uint8_t lines_per_minute = 0;  // LinesPerMinute truncated to a byte
  std::uint16_t last_column = PixelsPerLine - 1;
  std::uint16_t visible_bottom = 0;
  std::uint16_t phasing_colour = 0;
  double TicksPerSample = 0;
};
extern ReceiverConfig TheReceiverConfig;

// The calibration display's rows, derived from the visible bottom h: the
// frequency axis runs from 0 Hz on the baseline up plot_height rows to the
// display's top frequency on the top margin.
struct CalibrationGeometry {
  std::uint16_t left_column = 0;
  std::uint16_t top_margin = 5;
  std::uint16_t baseline_row = 0;  // h - 20
  std::uint16_t plot_height = 0;   // h - 25
  std::uint16_t text_row = 0;      // h - 18
  std::uint16_t menu_row = 0;      // h - 10
};
extern CalibrationGeometry TheCalibrationGeometry;
CalibrationGeometry CalibrationGeometryFor(std::uint16_t visible_bottom);

// Samples per second divided by the edges timed per signal cycle: the
// frequency a signal alternating at every sample would read as.
extern std::uint16_t MarkerFrequency;

// What a reception takes over and StopReceiver gives back.
struct SavedMachineState {
  pc::InterruptHandler timer_vector;
  pc::InterruptHandler serial_vector;
  std::uint8_t interrupt_mask = 0;
  std::array<std::uint8_t, 5> bios_time{};  // tick count (4) and midnight flag (1)
  // The machine taken over, between StartReceiver and StopReceiver.
  pc::Machine* taken_over = nullptr;
};
extern SavedMachineState TheSavedMachineState;

// One counted edge through the resampler: the period in timer ticks since
// the previous counted edge is stored as often as sample times fall within
// it. EdgeInterrupt calls it; exposed so that the step pattern can be shown.
void ResampleEdge(std::uint16_t period);

// A StartReceiver during a reception first stops that one, and a
// StopReceiver without a reception (or after the machine it took over was
// replaced) does nothing, so that the state saved from the BIOS is never
// overwritten with the reception's own nor written back unsaved.
void StartReceiver(double clock_frequency, double lines_per_minute, bool both_edges,
                   std::uint16_t phasing_colour, std::uint8_t port_number,
                   std::uint16_t last_column, std::uint16_t visible_bottom);
void StopReceiver();
std::uint16_t ReadFrequency();
bool RingEmpty();
bool CheckInterface(std::uint8_t port_number);
void CorrectDosClock();
// The serial-port interrupt handler (installed on the port's vector).
void EdgeInterrupt(void* context);

// When the signal stops (a pulled cable, the end of a recording) no sample
// comes and a wait in ReadFrequency would never end. The wait is bounded:
// after every `kSignalWaitSliceMs` of machine time without a sample it asks
// the hook installed here whether to give up. When the hook says so (the
// operator pressed Esc, the recording ended), ReadFrequency returns 0 at once
// from then on and ReceptionStopped() is true until the next StartReceiver;
// the capture loops look at it and leave through StopReceiver as usual.
// Without a hook the wait gives up when an Esc waits in the BIOS keyboard
// buffer (the key stays there for the caller).
//
// A loop that polls RingEmpty instead of waiting in ReadFrequency is covered
// too: RingEmpty asks the hook the same way, and once the reception has
// stopped it reports false, so that such a loop goes on to ReadFrequency and
// gets its 0 instead of polling for ever. Samples given up this way are not
// counted in SamplesRead.
inline constexpr std::uint32_t kSignalWaitSliceMs = 250;
enum class SignalWait { kKeepWaiting, kGiveUp };
using SignalLostHook = SignalWait (*)(void* context);
void SetSignalLostHook(SignalLostHook hook, void* context);
bool ReceptionStopped();
// StartReceiver's part of it: the new reception has not stopped.
void ResetSignalWatch();

}  // namespace orvex
