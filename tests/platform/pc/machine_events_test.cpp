#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/pc/event_source.h"
#include "platform/pc/machine.h"

namespace orvex::pc {
namespace {

// Events at listed times; each one that runs is noted with the clock it saw,
// and may do something to the machine (`during`).
class ListedEvents : public EventSource {
 public:
  using Log = std::vector<std::pair<int, MachineTime>>;
  ListedEvents(Machine& machine, int name, std::vector<MachineTime> times, Log& log)
      : machine_(machine), name_(name), times_(std::move(times)), log_(log) {
    machine_.AddEventSource(this);
  }
  ~ListedEvents() override { Leave(); }
  ListedEvents(const ListedEvents&) = delete;
  ListedEvents& operator=(const ListedEvents&) = delete;

  MachineTime NextEventTime() const override {
    return next_ < times_.size() ? times_[next_] : kNever;
  }
  void RunEvent() override {
    log_.emplace_back(name_, machine_.Now());
    ++next_;
    if (during) during();
  }
  // Another event, earlier than the listed ones may be.
  void Insert(MachineTime t) {
    times_.insert(times_.begin() + static_cast<std::ptrdiff_t>(next_), t);
    machine_.Reschedule();
  }
  void Leave() {
    if (!added_) return;
    added_ = false;
    machine_.RemoveEventSource(this);
  }

  std::function<void()> during;

 private:
  Machine& machine_;
  int name_;
  std::vector<MachineTime> times_;
  std::size_t next_ = 0;
  Log& log_;
  bool added_ = true;
};

// Events run in time order whatever source they come from; of events at
// the same time the source added first runs first; each runs at its own
// time, with what its handler spends.
TEST(MachineEvents, RunInTimeOrderAndOfEqualTimesInTheOrderTheSourcesCame) {
  Machine machine(TimeBase::kVirtual);
  ListedEvents::Log log;
  ListedEvents a(machine, 1, {10, 20, 20, 50, 90}, log);
  ListedEvents b(machine, 2, {20, 30, 50, 60}, log);
  ListedEvents c(machine, 3, {5, 20, 70}, log);
  b.during = [&] { machine.In8(0x3FE); };  // a port access: the handler spends 1 us
  machine.IdleUntil(100);
  const ListedEvents::Log expected{{3, 5},  {1, 10}, {1, 20}, {1, 20}, {2, 20}, {3, 20},
                                   {2, 30}, {1, 50}, {2, 50}, {2, 60}, {3, 70}, {1, 90}};
  EXPECT_EQ(log, expected);
}

// A handler may move another source's next event earlier, add a source or
// take its own away: what runs next is still the earliest event there is.
TEST(MachineEvents, AHandlerMayRescheduleAddAndRemoveSources) {
  Machine machine(TimeBase::kVirtual);
  ListedEvents::Log log;
  ListedEvents a(machine, 1, {10, 40, 80}, log);
  ListedEvents b(machine, 2, {60}, log);
  std::unique_ptr<ListedEvents> added;
  a.during = [&] {
    if (machine.Now() == 10) b.Insert(30);
    if (machine.Now() == 40)
      added = std::make_unique<ListedEvents>(machine, 3, std::vector<MachineTime>{45, 80}, log);
  };
  b.during = [&] {
    if (machine.Now() == 60) a.Leave();
  };
  machine.IdleUntil(100);
  const ListedEvents::Log expected{{1, 10}, {2, 30}, {1, 40}, {3, 45}, {2, 60}, {3, 80}};
  EXPECT_EQ(log, expected);
}

// No event runs inside another's handler, however much the handler spends;
// the events that fell due meanwhile run after it, at their own times.
TEST(MachineEvents, EventsDueDuringAHandlerRunAfterIt) {
  Machine machine(TimeBase::kVirtual);
  ListedEvents::Log log;
  ListedEvents a(machine, 1, {1000}, log);
  ListedEvents b(machine, 2, {1500, 2500}, log);
  a.during = [&] {
    for (int i = 0; i < 3; ++i)
      machine.In8(0x3FE);  // 3 us: past both of b's events
    log.emplace_back(0, machine.Now());
  };
  machine.Spend(1000);
  const ListedEvents::Log expected{{1, 1000}, {0, 4000}, {2, 1500}, {2, 2500}};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(machine.Now(), 4000);
}

// The waits that ask a condition after every pass see the machine exactly
// as the loops of Idle passes they stand for: at the same times, after the
// same events, whether or not an idle hook makes every pass a whole one.
TEST(MachineEvents, WaitingForAConditionPassesAsIdleDoes) {
  struct Run {
    ListedEvents::Log log;
    std::vector<MachineTime> asked;
  };
  auto run = [](bool with_hook, bool loop_of_idle) {
    Machine machine(TimeBase::kVirtual);
    Run r;
    int hook_calls = 0;
    if (with_hook) machine.AddIdleHook([&] { ++hook_calls; });
    ListedEvents edges(machine, 1, {100, 350, 360, 4000, 4001, 9000}, r.log);
    edges.during = [&] { machine.In8(0x3FE); };
    std::size_t seen = 0;
    auto two_more = [&] {
      r.asked.push_back(machine.Now());
      if (r.log.size() < seen + 2) return false;
      seen = r.log.size();
      return true;
    };
    for (int wait = 0; wait < 2; ++wait) {
      if (loop_of_idle) {
        while (!two_more())
          machine.Idle(kNanosPerMicro);
      } else {
        machine.IdleUntilDone(two_more, kNanosPerMicro);
      }
    }
    // With a deadline: passes of what is left of it.
    const MachineTime deadline = machine.Now() + 3 * kNanosPerMicro + 7;
    if (loop_of_idle) {
      while (machine.Now() < deadline && !two_more())
        machine.Idle(deadline - machine.Now());
    } else {
      machine.IdleUntil(deadline, two_more);
    }
    r.asked.push_back(machine.Now());
    if (with_hook) {
      EXPECT_GT(hook_calls, 0);
    }
    return r;
  };
  const Run reference = run(true, true);
  ASSERT_FALSE(reference.asked.empty());
  for (const auto& [with_hook, loop_of_idle] :
       {std::pair{true, false}, std::pair{false, false}, std::pair{false, true}}) {
    SCOPED_TRACE(testing::Message() << "hook " << with_hook << ", Idle loop " << loop_of_idle);
    const Run r = run(with_hook, loop_of_idle);
    EXPECT_EQ(r.log, reference.log);
    EXPECT_EQ(r.asked, reference.asked);
  }
}

}  // namespace
}  // namespace orvex::pc
