/*
 * Keeps channel 0 as arithmetic on machine time: the count follows from the period's start and the
 * reload, and only the terminal count is an event. A control word stops the channel and holds its
 * count. The count bytes written next reach LoadCount, which starts a period or, on a running
 * channel, leaves the reload for RunEvent to take up.
 */
#include "platform/pc/pit8253.h"

#include "platform/pc/machine.h"

namespace orvex::pc {

namespace {

constexpr std::uint8_t kModeShift = 1;
constexpr std::uint8_t kThreeBits = 0x07;
constexpr std::uint8_t kModeAliasBit = 0x04;  // modes 6 and 7 are 2 and 3

}  // namespace

Pit8253::Pit8253(Machine& machine) : machine_(machine) {
  machine_.bus().Map(pit::kChannel0Port, pit::kChannel0Port, this);
  machine_.bus().Map(pit::kControlPort, pit::kControlPort, this);
  state_.period_start = machine_.Now();
  UpdateNextEvent();
}

std::int64_t Pit8253::TicksBetween(MachineTime from, MachineTime to) {
  if (to <= from) return 0;
  const std::int64_t d = to - from;
  // Split so that the products stay within 64 bits for any run length.
  return (d / kNanosPerSecond) * pit::kInputHz +
         (d % kNanosPerSecond) * pit::kInputHz / kNanosPerSecond;
}

// Rounds up, so that TicksBetween already counts the tick at the time returned: tick 1 lies at 839
// ns, while 838 ns still gives 0.
MachineTime Pit8253::TimeOfTick(MachineTime from, std::int64_t ticks) {
  const std::int64_t whole_seconds = ticks / pit::kInputHz;
  const std::int64_t rest = ticks % pit::kInputHz;
  return from + whole_seconds * kNanosPerSecond +
         (rest * kNanosPerSecond + pit::kInputHz - 1) / pit::kInputHz;
}

void Pit8253::UpdateNextEvent() {
  next_event_ =
      state_.counting ? TimeOfTick(state_.period_start, state_.next_terminal_tick) : kNever;
}

// A pending reload starts its period at the event's scheduled time, so late delivery does not
// shift it. Otherwise ticks add up from the same start and rounding never accumulates.
void Pit8253::RunEvent() {
  ++state_.terminal_counts;
  if (state_.pending_reload != 0) {
    state_.period_start = next_event_;
    state_.reload = state_.pending_reload;
    state_.pending_reload = 0;
    state_.next_terminal_tick = state_.reload;
  } else {
    state_.next_terminal_tick += state_.reload;
  }
  UpdateNextEvent();
  // Comes last because the interrupt handler may run inside this call and read or reprogram the
  // channel.
  machine_.pic().RaiseIrq(pit::kTimerIrq);
}

std::uint8_t Pit8253::ReadPort(Port port) {
  if (port != pit::kChannel0Port) return 0xFF;  // the control port is write-only
  return ReadCountAt(machine_.Now());
}

void Pit8253::WritePort(Port port, std::uint8_t value) {
  if (port == pit::kControlPort) {
    WriteControlAt(value, machine_.Now());
  } else {
    WriteCount(value);
  }
}

void Pit8253::Program(std::uint8_t value, MachineTime now) {
  const auto access = static_cast<PitAccess>((value >> kAccessShift) & kTwoBits);
  std::uint8_t mode = (value >> kModeShift) & kThreeBits;
  // Clearing bit 2 turns 6 into 2 and 7 into 3.
  if (mode > static_cast<std::uint8_t>(PitMode::kHardwareStrobe))
    mode = static_cast<std::uint8_t>(mode & ~kModeAliasBit);
  // Must precede the clearing of `counting`, after which CountAt returns only the held count.
  state_.held_count = CountAt(now);
  state_.mode = static_cast<PitMode>(mode);
  state_.access = access;
  state_.counting = false;  // a new mode waits for its count
  state_.pending_reload = 0;
  state_.latched = false;
  state_.read_high_next = false;
  state_.write_high_next = false;
  UpdateNextEvent();
}

void Pit8253::WriteCount(std::uint8_t value) {
  switch (state_.access) {
    case PitAccess::kLowByte:
      LoadCount(value);
      break;
    case PitAccess::kHighByte:
      LoadCount(static_cast<std::uint32_t>(value) << 8);
      break;
    case PitAccess::kLowThenHigh:
    case PitAccess::kLatch:
      if (!state_.write_high_next) {
        state_.written_low = value;
        state_.write_high_next = true;
      } else {
        state_.write_high_next = false;
        LoadCount(state_.written_low | (static_cast<std::uint32_t>(value) << 8));
      }
      break;
  }
}

void Pit8253::LoadCount(std::uint32_t reload) {
  if (reload == 0) reload = pit::kFullReload;
  if (state_.counting) {
    // A further count written before the period ends replaces this one.
    state_.pending_reload = reload;  // rate generator and square wave: next period
    return;
  }
  state_.reload = reload;
  state_.counting = true;
  state_.period_start = machine_.Now();
  state_.next_terminal_tick = reload;
  UpdateNextEvent();
  // The next event moved from kNever to a real time, which the machine's cached schedule does not
  // know.
  machine_.Reschedule();
}

}  // namespace orvex::pc
