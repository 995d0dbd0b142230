#include <gtest/gtest.h>

#include <vector>

#include "platform/pc/event_source.h"
#include "platform/pc/machine.h"
#include "platform/pc/uart8250.h"

namespace orvex::pc {
namespace {

// One event at a fixed time whose handler reads a port twice, as the edge
// interrupt does when it latches the timer, and notes the clock it saw.
class ReadingEvent : public EventSource {
 public:
  ReadingEvent(Machine& machine, MachineTime at) : machine_(machine), at_(at) {
    machine_.AddEventSource(this);
  }
  ~ReadingEvent() override { machine_.RemoveEventSource(this); }
  ReadingEvent(const ReadingEvent&) = delete;
  ReadingEvent& operator=(const ReadingEvent&) = delete;

  MachineTime NextEventTime() const override { return ran_ ? kNever : at_; }
  void RunEvent() override {
    ran_ = true;
    started_at = machine_.Now();
    machine_.In8(uart::kCom1Base + uart::kModemStatus);
    machine_.In8(uart::kCom1Base + uart::kModemStatus);
    after_reads_at = machine_.Now();
  }

  MachineTime started_at = kNever;
  MachineTime after_reads_at = kNever;

 private:
  Machine& machine_;
  MachineTime at_;
  bool ran_ = false;
};

// An event the program notices late (here a whole second: its time lies
// before the machine was built) still runs at its own time, and the port
// accesses of its handler add their cost to that time on either clock; the
// host's present never leaks into what the handler reads.
TEST(MachineClock, AHandlerRunsAtItsEventsTimePlusWhatItSpends) {
  for (const TimeBase base : {TimeBase::kVirtual, TimeBase::kHost}) {
    SCOPED_TRACE(base == TimeBase::kHost ? "host" : "virtual");
    Machine machine(base);
    constexpr MachineTime kLate = -kNanosPerSecond;
    ReadingEvent event(machine, kLate);
    machine.Idle();
    EXPECT_EQ(event.started_at, kLate);
    EXPECT_EQ(event.after_reads_at, kLate + 2 * Machine::kPortAccessCost);
    // Afterwards the program's clock is where it was, not back in the past.
    EXPECT_GE(machine.Now(), 0);
  }
}

// A measurement sees every event at its own time, however late the program
// noticed it.
TEST(MachineClock, TheEventObserverSeesEachEventAtItsOwnTime) {
  Machine machine(TimeBase::kHost);
  std::vector<MachineTime> seen;
  machine.SetEventObserver([&] { seen.push_back(machine.Now()); });
  constexpr MachineTime kFirst = -2 * kNanosPerSecond;
  constexpr MachineTime kSecond = -kNanosPerSecond;
  ReadingEvent second(machine, kSecond);
  ReadingEvent first(machine, kFirst);
  machine.Idle();
  EXPECT_EQ(seen, (std::vector<MachineTime>{kFirst + 2 * Machine::kPortAccessCost,
                                            kSecond + 2 * Machine::kPortAccessCost}));
  machine.SetEventObserver({});
}

}  // namespace
}  // namespace orvex::pc
