/*
 * Works out the retrace and blanking bits from the machine time alone, and lets busy-wait loops
 * jump ahead. TimingFor turns a card's line counts into nanoseconds, StatusAt samples the frame at
 * one moment, and NextRetraceEdge finds where the retrace bit flips next. Read compares each
 * sample with the time and bit stored by the previous read, and moves the machine on when the two
 * look like one loop.
 */
#include "platform/vga/input_status.h"

#include "platform/vga/registers.h"

namespace orvex::vga {
namespace {

struct FrameShape {
  int frames_per_second;
  int total_lines;
  int visible_lines;
  int retrace_line;  // first line of the vertical sync pulse
  int retrace_lines;
};

constexpr FrameShape kVgaFrame{70, 525, 480, 490, 2};
constexpr FrameShape kEgaFrame{60, 366, 350, 352, 2};
// The share of each line during which the beam is blanked horizontally.
constexpr int kHorizontalBlankPercent = 20;

pc::MachineTime LineStart(const DisplayTiming& timing, int line) {
  return timing.frame_ns * line / timing.total_lines;
}

}  // namespace

DisplayTiming TimingFor(CardKind kind) {
  const FrameShape& shape = kind == CardKind::kEga ? kEgaFrame : kVgaFrame;
  DisplayTiming timing;
  timing.frame_ns = pc::kNanosPerSecond / shape.frames_per_second;
  timing.total_lines = shape.total_lines;
  timing.visible_lines = shape.visible_lines;
  timing.retrace_begin_ns = LineStart(timing, shape.retrace_line);
  timing.retrace_end_ns = LineStart(timing, shape.retrace_line + shape.retrace_lines);
  return timing;
}

bool InVerticalRetrace(const DisplayTiming& timing, pc::MachineTime t) {
  const pc::MachineTime phase = t % timing.frame_ns;
  return phase >= timing.retrace_begin_ns && phase < timing.retrace_end_ns;
}

pc::MachineTime NextRetraceEdge(const DisplayTiming& timing, pc::MachineTime t) {
  const pc::MachineTime phase = t % timing.frame_ns;
  const pc::MachineTime frame_start = t - phase;
  if (phase < timing.retrace_begin_ns) return frame_start + timing.retrace_begin_ns;
  if (phase < timing.retrace_end_ns) return frame_start + timing.retrace_end_ns;
  return frame_start + timing.frame_ns + timing.retrace_begin_ns;
}

std::uint8_t StatusAt(const DisplayTiming& timing, pc::MachineTime t) {
  const pc::MachineTime phase = t % timing.frame_ns;
  const pc::MachineTime line = phase * timing.total_lines / timing.frame_ns;
  const pc::MachineTime in_line = phase - LineStart(timing, static_cast<int>(line));
  const pc::MachineTime line_ns = timing.frame_ns / timing.total_lines;
  // A VGA line lasts 27210 ns, so blanking starts 21768 ns into it.
  const bool blank =
      line >= timing.visible_lines || in_line * 100 >= line_ns * (100 - kHorizontalBlankPercent);
  std::uint8_t value = blank ? kStatusDisplayDisabled : 0;
  if (InVerticalRetrace(timing, t)) value |= kStatusVerticalRetrace;
  return value;
}

std::uint8_t InputStatus::Read() {
  pc::MachineTime now = machine_.Now();
  std::uint8_t value = StatusAt(timing_, now);
  const bool polling =
      state_.last_read_time >= 0 && !state_.other_access && now - state_.last_read_time <= kPollGap;
  // Only the retrace bit counts: the blanking bit changes within each visible line and would
  // otherwise break up a wait.
  const bool unchanged =
      (value & kStatusVerticalRetrace) == (state_.last_value & kStatusVerticalRetrace);
  // An interrupt handler never waits for the retrace; with interrupts held
  // the machine could be inside one, so only the main program skips ahead.
  if (polling && unchanged && machine_.interrupts_enabled()) {
    const pc::MachineTime edge = NextRetraceEdge(timing_, now);
    machine_.IdleUntil(edge);
    // Sampled at the edge itself, where the retrace bit has just flipped, so the waiting loop sees
    // the change.
    value = StatusAt(timing_, edge);
    // Taken again after idling, so the gap to the next read is not counted from before the skip.
    now = machine_.Now();
    ++state_.waits_skipped;
  }
  state_.last_read_time = now;
  state_.last_value = value;
  state_.other_access = false;
  return value;
}

}  // namespace orvex::vga
