// Input status register 1 (3DAh): the vertical-retrace bit (bit 3) and the
// display-disabled bit (bit 0), both following the card's frame on machine
// time, which starts a frame at time 0. A VGA runs its 480 lines at 70 Hz,
// an EGA its 350 lines at 60 Hz. The frame is fixed per card; the CRT
// controller's timing registers do not change it.
//
// The station busy-waits on this register. A read that follows another read
// of it closely, with no other access to the card between them, and sees the
// same retrace bit is a poll that would go on spinning: the card lets machine
// time pass up to the next retrace edge (events on the way run as usual) and
// answers with the state after that edge. A wait costs a few reads, and on
// the host clock the CPU is yielded while waiting. A single read that only
// resets the attribute flip-flop costs no waiting.
#pragma once

#include <cstdint>

#include "platform/pc/machine.h"
#include "platform/vga/card_kind.h"

namespace orvex::vga {

struct DisplayTiming {
  pc::MachineTime frame_ns = 0;
  int total_lines = 0;
  int visible_lines = 0;
  pc::MachineTime retrace_begin_ns = 0;  // within the frame
  pc::MachineTime retrace_end_ns = 0;
};

DisplayTiming TimingFor(CardKind kind);
bool InVerticalRetrace(const DisplayTiming& timing, pc::MachineTime t);
// The first time after `t` at which the retrace bit changes.
pc::MachineTime NextRetraceEdge(const DisplayTiming& timing, pc::MachineTime t);
std::uint8_t StatusAt(const DisplayTiming& timing, pc::MachineTime t);

struct InputStatusState {
  pc::MachineTime last_read_time = -1;  // -1: not read yet
  std::uint8_t last_value = 0;
  bool other_access = false;        // the card was used since the last read
  std::uint64_t waits_skipped = 0;  // polls that moved time on to the next edge
};

class InputStatus {
 public:
  // Two reads at most this far apart belong to one busy-wait loop.
  static constexpr pc::MachineTime kPollGap = 20 * pc::kNanosPerMicro;

  InputStatus(pc::Machine& machine, DisplayTiming timing) : machine_(machine), timing_(timing) {}

  const InputStatusState& state() const { return state_; }
  const DisplayTiming& timing() const { return timing_; }
  std::uint8_t Read();
  void NoteOtherAccess() { state_.other_access = true; }

 private:
  pc::Machine& machine_;
  DisplayTiming timing_;
  InputStatusState state_;
};

}  // namespace orvex::vga
