/*
 * Turns machine time into a down count and a series of timer interrupts without stepping through
 * ticks: a count is worked out from the time since period_start when it is needed. A control word
 * stops the channel, and the count written after it starts it again through LoadCount, which fixes
 * the next edge. The machine learns that time from NextEventTime and calls RunEvent, which
 * schedules the following edge and raises the interrupt. next_event_ is cached, so a change to
 * counting, period_start or next_terminal_tick must be followed by UpdateNextEvent.
 */
#include "platform/pc/pit8253.h"

#include "platform/pc/machine.h"

namespace orvex::pc {

namespace {

constexpr std::uint8_t kChannelShift = 6;
constexpr std::uint8_t kAccessShift = 4;
constexpr std::uint8_t kModeShift = 1;
constexpr std::uint8_t kTwoBits = 0x03;
constexpr std::uint8_t kThreeBits = 0x07;
constexpr std::uint8_t kModeAliasBit = 0x04;  // modes 6 and 7 are 2 and 3

std::uint8_t Low(std::uint16_t v) {
  return static_cast<std::uint8_t>(v & 0xFF);
}
std::uint8_t High(std::uint16_t v) {
  return static_cast<std::uint8_t>(v >> 8);
}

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

// Rounds up, so that TicksBetween(from, result) gives `ticks` back exactly. A tick lasts about
// 838.1 ns: 839 ns counts as tick 1, while 838 ns would still count as 0.
MachineTime Pit8253::TimeOfTick(MachineTime from, std::int64_t ticks) {
  const std::int64_t whole_seconds = ticks / pit::kInputHz;
  const std::int64_t rest = ticks % pit::kInputHz;
  return from + whole_seconds * kNanosPerSecond +
         (rest * kNanosPerSecond + pit::kInputHz - 1) / pit::kInputHz;
}

std::uint16_t Pit8253::CountAt(MachineTime t) const {
  if (!state_.counting) return state_.held_count;
  const std::int64_t reload = state_.reload;
  const std::int64_t ticks = TicksBetween(state_.period_start, t);
  std::int64_t count = 0;
  // A reload of 1 would make `half` zero and the modulo divide by it, so it takes the other
  // branch. With a reload of 10, ticks 0 to 5 give 10, 8, 6, 4, 2, 10.
  if (state_.mode == PitMode::kSquareWave && reload >= 2) {
    const std::int64_t half = reload / 2;
    count = reload - 2 * (ticks % half);
  } else {
    count = reload - ticks % reload;
  }
  // A reload of 65536 does not fit in 16 bits and reads as 0 at the start of a period.
  return static_cast<std::uint16_t>(count & 0xFFFF);
}

void Pit8253::UpdateNextEvent() {
  next_event_ =
      state_.counting ? TimeOfTick(state_.period_start, state_.next_terminal_tick) : kNever;
}

void Pit8253::RunEvent() {
  ++state_.terminal_counts;
  if (state_.pending_reload != 0) {
    // The new period starts at the edge's scheduled time. Without a pending reload period_start
    // stays put and ticks add up from it, so nanosecond rounding does not accumulate.
    state_.period_start = next_event_;
    state_.reload = state_.pending_reload;
    state_.pending_reload = 0;
    state_.next_terminal_tick = state_.reload;
  } else {
    state_.next_terminal_tick += state_.reload;
  }
  UpdateNextEvent();
  // Comes last because the interrupt handler may run inside this call and access the channel,
  // whose next period must already be set.
  machine_.pic().RaiseIrq(pit::kTimerIrq);
}

std::uint8_t Pit8253::ReadPort(Port port) {
  if (port != pit::kChannel0Port) return 0xFF;  // the control port is write-only
  return ReadCount();
}

void Pit8253::WritePort(Port port, std::uint8_t value) {
  if (port == pit::kControlPort) {
    WriteControl(value);
  } else {
    WriteCount(value);
  }
}

void Pit8253::WriteControl(std::uint8_t value) {
  if ((value >> kChannelShift) != 0) return;  // channels 1, 2 and read-back
  const auto access = static_cast<PitAccess>((value >> kAccessShift) & kTwoBits);
  if (access == PitAccess::kLatch) {
    // A second latch command before the first value is read out leaves that value in place.
    if (!state_.latched) {
      state_.latched = true;
      state_.latch = CountAt(machine_.Now());
      state_.read_high_next = false;
    }
    return;
  }
  std::uint8_t mode = (value >> kModeShift) & kThreeBits;
  if (mode > static_cast<std::uint8_t>(PitMode::kHardwareStrobe))
    mode = static_cast<std::uint8_t>(mode & ~kModeAliasBit);
  // Taken before mode and counting change, since CountAt depends on both.
  state_.held_count = CountAt(machine_.Now());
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
  // Replacing zero first leaves 0 in pending_reload free to mean none.
  if (reload == 0) reload = pit::kFullReload;
  if (state_.counting) {
    state_.pending_reload = reload;  // rate generator and square wave: next period
    return;
  }
  state_.reload = reload;
  state_.counting = true;
  state_.period_start = machine_.Now();
  state_.next_terminal_tick = reload;
  UpdateNextEvent();
  machine_.Reschedule();
}

std::uint8_t Pit8253::ReadCount() {
  const std::uint16_t count = state_.latched ? state_.latch : CountAt(machine_.Now());
  std::uint8_t result = 0;
  bool done = true;
  switch (state_.access) {
    case PitAccess::kLowByte:
      result = Low(count);
      break;
    case PitAccess::kHighByte:
      result = High(count);
      break;
    case PitAccess::kLowThenHigh:
    case PitAccess::kLatch:
      result = state_.read_high_next ? High(count) : Low(count);
      done = state_.read_high_next;
      state_.read_high_next = !state_.read_high_next;
      break;
  }
  // In low-then-high access the latch outlives the low byte, so both halves come from the same
  // instant.
  if (done) state_.latched = false;
  return result;
}

}  // namespace orvex::pc
