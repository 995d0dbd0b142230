// Taking the PC over for a reception and giving it back: the serial port,
// the interrupt controller, timer channel 0 and the interrupt vectors, the
// correction of the DOS time of day afterwards, and the check that the
// receiver interface is toggling its input. The state they keep is in
// receiver_state.h.
#pragma once

#include <array>
#include <cstdint>

#include "capture/sample_stream.h"
#include "platform/pc/machine.h"

namespace orvex {

// What StartReceiver chose for this reception.
struct ReceiverConfig {
  pc::Port uart_base = 0x3F8;
  std::uint8_t interrupt_vector = 0x0C;
  std::uint8_t controller_bit = 0x10;
  std::uint8_t EdgeMask = 0x22;
  std::uint32_t FrequencyConstant = kFullPeriodConstant;
  std::uint8_t edges_per_cycle = 1;
  std::uint8_t lines_per_minute = 0;  // LinesPerMinute truncated to a byte
  std::uint16_t last_column = PixelsPerLine - 1;
  std::uint16_t visible_bottom = 0;
  std::uint16_t phasing_colour = 0;
  double TicksPerSample = 0;
  // Samples read, and their seconds, before the last RetuneReceiver of this
  // reception: the DOS clock's correction counts the rest at the new rate.
  std::uint32_t samples_before_retune = 0;
  double seconds_before_retune = 0;
  bool operator==(const ReceiverConfig&) const = default;
};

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
  bool operator==(const CalibrationGeometry&) const = default;
};
CalibrationGeometry CalibrationGeometryFor(std::uint16_t visible_bottom);

// What a reception takes over and StopReceiver gives back.
struct SavedMachineState {
  pc::InterruptHandler timer_vector;
  pc::InterruptHandler serial_vector;
  std::uint8_t interrupt_mask = 0;
  std::array<std::uint8_t, 5> bios_time{};  // tick count (4) and midnight flag (1)
  // The machine taken over, between StartReceiver and StopReceiver.
  pc::Machine* taken_over = nullptr;
  bool operator==(const SavedMachineState&) const = default;
};

// A StartReceiver during a reception first stops that one, and a
// StopReceiver without a reception (or after the machine it took over was
// replaced) does nothing, so that the state saved from the BIOS is never
// overwritten with the reception's own nor written back unsaved. Every
// reception's resampler starts from a last count of 0, as the program's
// first does: the timer has just been restarted, so the first edge's period
// is the time since the start, whatever came before.
void StartReceiver(double clock_frequency, double lines_per_minute, bool both_edges,
                   std::uint16_t phasing_colour, std::uint8_t port_number,
                   std::uint16_t last_column, std::uint16_t visible_bottom);
void StopReceiver();
// Changes the line rate and the clock of the reception under way without
// restarting it: the timer runs on, and the sample after the last one
// stored comes one new step after it. The stored samples are not touched.
void RetuneReceiver(double clock_frequency, double lines_per_minute);
bool CheckInterface(std::uint8_t port_number);
void CorrectDosClock();

}  // namespace orvex
