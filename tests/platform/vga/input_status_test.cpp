// The retrace bit on machine time, and what a busy wait on it costs.
#include <gtest/gtest.h>

#include "card_fixture.h"
#include "platform/pc/event_source.h"

namespace orvex::vga {
namespace {

constexpr pc::MachineTime kMs = pc::kNanosPerMilli;

// Each call is a port read that costs machine time, so even a loop with an empty body moves the
// virtual clock on.
bool Retrace(pc::Machine& machine) {
  return machine.In8(kInputStatus1) & kStatusVerticalRetrace;
}

// Retrace starts seen in the first second, waiting as SetSplitLine does.
int RetracesInOneSecond(pc::Machine& machine) {
  // Each round waits for a start, counts it, then waits for the end; without the second wait one
  // retrace would be counted again and again. The second is measured from machine time 0, not from
  // the call, so the machine has to be fresh and outside a retrace.
  int retraces = 0;
  for (;;) {
    while (!Retrace(machine)) {
    }
    if (machine.Now() >= 1000 * kMs) return retraces;
    ++retraces;
    while (Retrace(machine)) {
    }
  }
}

TEST(DisplayTimingTest, VgaRetracesAt70HzAndEgaAt60Hz) {
  const DisplayTiming vga = TimingFor(CardKind::kVga);
  const DisplayTiming ega = TimingFor(CardKind::kEga);
  // Frames per second are the nanoseconds of a second divided by those of a frame.
  EXPECT_NEAR(static_cast<double>(pc::kNanosPerSecond) / static_cast<double>(vga.frame_ns), 70.0,
              0.01);
  EXPECT_NEAR(static_cast<double>(pc::kNanosPerSecond) / static_cast<double>(ega.frame_ns), 60.0,
              0.01);
  EXPECT_EQ(vga.visible_lines, 480);
  EXPECT_EQ(ega.visible_lines, 350);
  // The retrace lies after the visible lines, a short pulse.
  EXPECT_GT(vga.retrace_begin_ns, vga.frame_ns * vga.visible_lines / vga.total_lines);
  EXPECT_LT(vga.retrace_end_ns - vga.retrace_begin_ns, 100 * pc::kNanosPerMicro);
  EXPECT_LT(vga.retrace_end_ns, vga.frame_ns);
}

TEST(DisplayTimingTest, EdgesAndStateAgree) {
  const DisplayTiming t = TimingFor(CardKind::kVga);
  // The next edge is strictly later than the time given: asked at the begin it returns the end,
  // and asked at the end it returns the begin in the next frame. The begin belongs to the retrace
  // and the end does not.
  const pc::MachineTime begin = NextRetraceEdge(t, 0);
  EXPECT_EQ(begin, t.retrace_begin_ns);
  EXPECT_FALSE(InVerticalRetrace(t, begin - 1));
  EXPECT_TRUE(InVerticalRetrace(t, begin));
  const pc::MachineTime end = NextRetraceEdge(t, begin);
  EXPECT_TRUE(InVerticalRetrace(t, end - 1));
  EXPECT_FALSE(InVerticalRetrace(t, end));
  EXPECT_EQ(NextRetraceEdge(t, end), t.frame_ns + t.retrace_begin_ns);
  EXPECT_TRUE(StatusAt(t, begin) & kStatusDisplayDisabled);  // blanked while retracing
  EXPECT_FALSE(StatusAt(t, 0) & kStatusDisplayDisabled);     // first pixel of line 0
}

class RetraceWaitTest : public CardTest {};

TEST_F(RetraceWaitTest, WaitingForTheRetraceCostsAFewReadsAndEndsAtItsStart) {
  const DisplayTiming& t = card_.input_status().timing();
  int reads = 0;
  while (Retrace(machine_))
    ++reads;  // not in retrace at time 0
  // Counts the read that ended the loop, which the loop body misses.
  ++reads;
  while (!Retrace(machine_))
    ++reads;
  ++reads;
  // The start is milliseconds away, yet a handful of reads gets there, because repeated status
  // reads are taken as a poll and skip time ahead to the edge.
  EXPECT_LE(reads, 4);
  EXPECT_GE(machine_.Now(), t.retrace_begin_ns);
  EXPECT_LT(machine_.Now(), t.retrace_begin_ns + 10 * pc::kNanosPerMicro);
  // Then until it ends: SetDisplayOrigin's second wait.
  while (Retrace(machine_))
    ++reads;
  EXPECT_LE(reads, 7);
  EXPECT_GE(machine_.Now(), t.retrace_end_ns);
  EXPECT_LT(machine_.Now(), t.retrace_end_ns + 10 * pc::kNanosPerMicro);
}

TEST_F(RetraceWaitTest, RetracesFollowTheFrameRate) {
  EXPECT_EQ(RetracesInOneSecond(machine_), 70);
  // Allows about three skips per frame, so the count must stay near the number of edges, not the
  // number of reads.
  EXPECT_LT(card_.input_status().state().waits_skipped, 3u * 70u + 3u);
}

TEST_F(RetraceWaitTest, ReadsBetweenOtherCardAccessesDoNotWait) {
  // The kernel's palette writes: a status read to reset the flip-flop, then
  // three attribute writes, sixteen times.
  const pc::MachineTime start = machine_.Now();
  // Each round makes four port accesses, 64 in all, and the clock must show exactly their cost.
  // The attribute writes between the status reads keep them from being taken as a poll.
  for (int i = 0; i < 16; ++i) {
    machine_.In8(kInputStatus1);
    machine_.Out8(kAttributePort, static_cast<std::uint8_t>(i));
    machine_.Out8(kAttributePort, static_cast<std::uint8_t>(i));
    machine_.Out8(kAttributePort, 0x20);
  }
  EXPECT_EQ(machine_.Now() - start, 64 * pc::Machine::kPortAccessCost);
  EXPECT_EQ(card_.input_status().state().waits_skipped, 0u);
}

TEST_F(RetraceWaitTest, ReadsFarApartAreNotAPoll) {
  machine_.In8(kInputStatus1);
  // With this gap the second read costs one plain access and skips nothing, although no other card
  // access came between.
  machine_.Spend(100 * pc::kNanosPerMicro);
  const pc::MachineTime before = machine_.Now();
  machine_.In8(kInputStatus1);
  EXPECT_EQ(machine_.Now(), before + pc::Machine::kPortAccessCost);
}

// An event in the middle of a wait still runs at its own time.
class OneShot : public pc::EventSource {
 public:
  explicit OneShot(pc::MachineTime at) : at_(at) {}
  // Once the event has run it reports kNever, so the machine does not call it again.
  pc::MachineTime NextEventTime() const override { return done_ ? pc::kNever : at_; }
  void RunEvent() override {
    done_ = true;
    // Reads the clock through the active machine, which the CardTest constructor has set.
    ran_at = pc::ActiveMachine().Now();
  }
  // Stays -1 if the event never ran, a value that cannot be taken for a machine time.
  pc::MachineTime ran_at = -1;

 private:
  pc::MachineTime at_;
  bool done_ = false;
};

TEST_F(RetraceWaitTest, EventsDuringAWaitRunAtTheirOwnTime) {
  OneShot event(3 * kMs);
  machine_.AddEventSource(&event);
  while (!Retrace(machine_)) {
  }
  // The machine was given a plain pointer to a local object, so it is removed before that object
  // ends.
  machine_.RemoveEventSource(&event);
  // A skip straight to the retrace would have run the event late; the skip has to stop at 3 ms,
  // run it, and go on until the wait ends in the retrace.
  EXPECT_EQ(event.ran_at, 3 * kMs);
  EXPECT_TRUE(InVerticalRetrace(card_.input_status().timing(), machine_.Now()));
}

TEST_F(RetraceWaitTest, ReadingInputStatusWithInterruptsHeldDoesNotSkipTime) {
  // Two status reads in a row would otherwise look like a poll. While interrupts are held, the
  // clock moves by the cost of the two accesses alone.
  machine_.DisableInterrupts();
  const pc::MachineTime before = machine_.Now();
  machine_.In8(kInputStatus1);
  machine_.In8(kInputStatus1);
  machine_.EnableInterrupts();
  EXPECT_EQ(machine_.Now(), before + 2 * pc::Machine::kPortAccessCost);
}

class EgaRetraceTest : public CardTest {
 protected:
  EgaRetraceTest() : CardTest(CardKind::kEga) {}
};

TEST_F(EgaRetraceTest, RetracesAt60Hz) {
  // The same count as for the VGA, with the EGA's longer frame.
  EXPECT_EQ(RetracesInOneSecond(machine_), 60);
}

}  // namespace
}  // namespace orvex::vga
