// The 8253/8254 interval timer, channel 0 (ports 0x40 and 0x43), clocked at
// 1193182 Hz of machine time. Its output raises IRQ 0 once per period.
//
// Modelled: the control word (channel 0 only), the counter latch command,
// low-byte, high-byte and low-then-high access with their flip-flops, a
// 16-bit binary down count in mode 2 (rate generator: N, N-1 .. 1) and mode 3
// (square wave: N, N-2 .. 2 twice per period), a reload of 0 meaning 65536,
// and a new count written to a running channel taking effect at the end of
// the current period. The count is computed from machine time, which during
// an event is the event's own time stamp, so an edge is timed by when it
// happened and not by when it was noticed.
// Not modelled: channels 1 and 2 (their control words are ignored), the
// read-back command, BCD counting, the gate input, and modes 0, 1, 4 and 5
// (the channel then counts as a rate generator).
#pragma once

#include <cstdint>

#include "platform/pc/event_source.h"
#include "platform/pc/io_bus.h"
#include "platform/pc/machine_time.h"

namespace orvex::pc {

class Machine;

namespace pit {
inline constexpr Port kChannel0Port = 0x40;
inline constexpr Port kControlPort = 0x43;
inline constexpr std::int64_t kInputHz = 1193182;
inline constexpr std::uint32_t kFullReload = 65536;  // a written 0
inline constexpr int kTimerIrq = 0;
}  // namespace pit

enum class PitMode : std::uint8_t {
  kInterruptOnTerminalCount = 0,
  kOneShot = 1,
  kRateGenerator = 2,
  kSquareWave = 3,
  kSoftwareStrobe = 4,
  kHardwareStrobe = 5,
};

// Bits 5..4 of the control word.
enum class PitAccess : std::uint8_t { kLatch = 0, kLowByte = 1, kHighByte = 2, kLowThenHigh = 3 };

struct PitChannelState {
  PitMode mode = PitMode::kSquareWave;  // as the BIOS programs it
  PitAccess access = PitAccess::kLowThenHigh;
  std::uint32_t reload = pit::kFullReload;             // 1..65536
  std::uint32_t pending_reload = 0;                    // 0: none; else taken at the next period
  bool counting = true;                                // false between control word and count
  std::uint16_t held_count = 0;                        // the count while not counting
  MachineTime period_start = 0;                        // when the current reload began
  std::int64_t next_terminal_tick = pit::kFullReload;  // ticks after period_start
  bool latched = false;
  std::uint16_t latch = 0;
  bool read_high_next = false;   // read flip-flop (low-then-high access)
  bool write_high_next = false;  // write flip-flop
  std::uint8_t written_low = 0;
  std::uint32_t terminal_counts = 0;  // IRQ 0 edges raised
};

class Pit8253 final : public IoDevice, public EventSource {
 public:
  explicit Pit8253(Machine& machine);

  // The count channel 0 would show at machine time `t`.
  std::uint16_t CountAt(MachineTime t) const {
    if (!state_.counting) return state_.held_count;
    const std::int64_t reload = state_.reload;
    const std::int64_t ticks = TicksBetween(state_.period_start, t);
    std::int64_t count = 0;
    if (state_.mode == PitMode::kSquareWave && reload >= 2) {
      const std::int64_t half = reload / 2;
      count = reload - 2 * (ticks % half);
    } else {
      count = reload - TicksIntoCycle(ticks);
    }
    return static_cast<std::uint16_t>(count & 0xFFFF);
  }
  const PitChannelState& channel0() const { return state_; }

  // Whole input clock ticks from `from` to `to` (0 if `to` is earlier), and
  // the machine time of the tick `ticks` after `from`.
  static std::int64_t TicksBetween(MachineTime from, MachineTime to);
  static MachineTime TimeOfTick(MachineTime from, std::int64_t ticks);

  std::uint8_t ReadPort(Port port) override;
  void WritePort(Port port, std::uint8_t value) override;
  MachineTime NextEventTime() const override { return next_event_; }
  void RunEvent() override;

  // What ReadPort and WritePort do on their ports at machine time `now`
  // (the machine's present): reading channel 0 and writing the control
  // word. Inline, for the edge interrupt's latch and read.
  std::uint8_t ReadCountAt(MachineTime now) {
    const std::uint16_t count = state_.latched ? state_.latch : CountAt(now);
    std::uint8_t result = 0;
    bool done = true;
    switch (state_.access) {
      case PitAccess::kLowByte:
        result = static_cast<std::uint8_t>(count & 0xFF);
        break;
      case PitAccess::kHighByte:
        result = static_cast<std::uint8_t>(count >> 8);
        break;
      case PitAccess::kLowThenHigh:
      case PitAccess::kLatch:
        result = static_cast<std::uint8_t>(state_.read_high_next ? count >> 8 : count & 0xFF);
        done = state_.read_high_next;
        state_.read_high_next = !state_.read_high_next;
        break;
    }
    if (done) state_.latched = false;
    return result;
  }
  void WriteControlAt(std::uint8_t value, MachineTime now) {
    if ((value >> kChannelShift) != 0) return;  // channels 1, 2 and read-back
    if (static_cast<PitAccess>((value >> kAccessShift) & kTwoBits) != PitAccess::kLatch)
      return Program(value, now);
    if (!state_.latched) {
      state_.latched = true;
      state_.latch = CountAt(now);
      state_.read_high_next = false;
    }
  }

 private:
  static constexpr std::uint8_t kChannelShift = 6;
  static constexpr std::uint8_t kAccessShift = 4;
  static constexpr std::uint8_t kTwoBits = 0x03;

  // `ticks` (since the period began) modulo the reload. The timer is read
  // at every signal edge, a few hundred ticks apart within a reload of
  // 65535: the cycle the last read fell in is kept, which spares the
  // division nearly always.
  std::int64_t TicksIntoCycle(std::int64_t ticks) const {
    const std::int64_t reload = state_.reload;
    if (cycle_reload_ != reload || cycle_period_start_ != state_.period_start) {
      cycle_reload_ = reload;
      cycle_period_start_ = state_.period_start;
      cycle_first_tick_ = 0;
    }
    std::int64_t into = ticks - cycle_first_tick_;
    if (into < 0 || into >= reload) {
      into = ticks % reload;
      cycle_first_tick_ = ticks - into;
    }
    return into;
  }

  // A control word that sets a mode and an access.
  void Program(std::uint8_t value, MachineTime now);
  void WriteCount(std::uint8_t value);
  void LoadCount(std::uint32_t reload);
  void UpdateNextEvent();

  Machine& machine_;
  PitChannelState state_;
  MachineTime next_event_ = kNever;
  // TicksIntoCycle's cycle: for this reload and period start, the tick at
  // which it began.
  mutable std::int64_t cycle_reload_ = 0;
  mutable MachineTime cycle_period_start_ = 0;
  mutable std::int64_t cycle_first_tick_ = 0;
};

}  // namespace orvex::pc
