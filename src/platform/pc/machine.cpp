#include "platform/pc/machine.h"

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/pc/bios_keyboard.h"
#include "platform/pc/bios_timer.h"
#include "platform/stop/stop_wait.h"

namespace orvex::pc {

namespace detail {

Machine* active_machine = nullptr;

void NoActiveMachine() {
  std::fprintf(stderr, "orvex: no emulated machine is active\n");
  std::abort();
}

}  // namespace detail

namespace {

std::int64_t MonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * kNanosPerSecond + ts.tv_nsec;
}

// How long a host busy-wait pass sleeps when nothing is due yet.
constexpr MachineTime kHostIdleSleep = 1 * kNanosPerMilli;
// How far machine time may run ahead of the host's while the program spends
// time on port accesses.
constexpr MachineTime kHostSpendSlack = 1 * kNanosPerMilli;

}  // namespace

Machine::Machine(TimeBase time_base)
    : time_base_(time_base),
      host_epoch_ns_(MonotonicNs()),
      pic_(*this),
      pit_(*this),
      com1_(*this, uart::kCom1Base, uart::kCom1Irq),
      com2_(*this, uart::kCom2Base, uart::kCom2Irq),
      keyboard_(*this),
      bios_data_(*this) {
  InstallBios();
  if (!detail::active_machine) detail::active_machine = this;
}

// What the BIOS leaves after the power-on self test: its own handlers on the
// timer and keyboard vectors, a handler that only ends the interrupt on the
// other hardware vectors, the int 16h keyboard service, and the timer and
// keyboard devices announcing their events.
void Machine::InstallBios() {
  for (int irq = 0; irq < pic::kIrqCount; ++irq) {
    vectors_[static_cast<std::size_t>(pic::kVectorBase + irq)] =
        InterruptHandler{&UnexpectedInterrupt, this};
  }
  vectors_[kTimerVector] = BiosTimerHandler(*this);
  vectors_[kKeyboardVector] = BiosKeyboardHandler(*this);
  bios_[kKeyboardService] = [this](CpuRegisters& regs) { BiosKeyboardService(*this, regs); };
  AddEventSource(&pit_);
  AddEventSource(&keyboard_);
}

void Machine::UnexpectedInterrupt(void* context) {
  static_cast<Machine*>(context)->Out8(pic::kCommandPort, pic::kNonSpecificEoi);
}

Machine::~Machine() {
  if (detail::active_machine == this) detail::active_machine = nullptr;
}

MachineTime Machine::HostNow() const {
  return FromHostMonotonic(MonotonicNs()) - host_lag_;
}

void Machine::SetLiveSourceLatency(MachineTime latency) {
  host_lag_ = latency > 0 ? latency + kHostSpendSlack : 0;
}

void Machine::SpendOnHost(MachineTime cost) {
  // An interrupt handler runs at its event's own time, however late the
  // program noticed the event: the timer it reads must see the edge's time
  // plus what the handler spent, not the host's present.
  if (running_event_) {
    now_ += cost;
    return;
  }
  // A port access takes far less than its ISA-bus cost on the host; waiting
  // out every microsecond would keep the CPU spinning through a reception.
  // Machine time moves on by the cost and waits for the host only once it
  // runs ahead by more than a little.
  const MachineTime target = now_ + cost;
  MachineTime host = HostNow();
  if (target > host + kHostSpendSlack) {
    stop::SleepUnlessStopped(stop_, target - kHostSpendSlack - host);
    host = HostNow();
  }
  now_ = std::max(target, host);
  RunDueEvents();
}

void Machine::VirtualIdlePass(MachineTime quantum) {
  // Outside an event the cached next event time is the schedule's.
  const MachineTime next_event = running_event_ ? NextEventTime() : next_event_;
  const MachineTime next = std::min(next_event, now_ + quantum);
  now_ = std::max(now_, next);
  if (now_ > virtual_time_limit_) {
    std::fprintf(stderr, "orvex: virtual time limit reached at %.3f s: waiting for nothing\n",
                 static_cast<double>(now_) / kNanosPerSecond);
    std::abort();
  }
  RunDueEvents();
}

void Machine::Idle(MachineTime quantum) {
  if (time_base_ == TimeBase::kVirtual) {
    VirtualIdlePass(quantum);
  } else {
    now_ = std::max(now_, HostNow());
    const MachineTime next = NextEventTime();
    if (next > now_) {
      // The pass does not wake for each signal edge: the edges that fall due
      // meanwhile run afterwards, each at its own time stamp, so a reception
      // costs a wake-up a millisecond rather than one an edge.
      // The sleep waits on the stop too, so a stop asked for meanwhile
      // wakes the machine now; once it stands, the passes sleep as before
      // (not spin) until the program has ended what it was doing.
      const MachineTime sleep = std::min(quantum, kHostIdleSleep);
      if (stop_requested()) {
        std::this_thread::sleep_for(std::chrono::nanoseconds(sleep));
      } else {
        stop::SleepUnlessStopped(stop_, sleep);
      }
      now_ = std::max(now_, HostNow());
    }
    RunDueEvents();
  }
  if (!in_idle_hooks_ && (!idle_hooks_.empty() || stop_requested())) {
    in_idle_hooks_ = true;
    for (std::size_t i = 0; i < idle_hooks_.size(); ++i)
      idle_hooks_[i].second();
    if (stop_hook_ && stop_requested()) stop_hook_();
    in_idle_hooks_ = false;
  }
}

void Machine::IdleUntil(MachineTime t) {
  while (now_ < t)
    Idle(t - now_);
}

void Machine::AddEventSource(EventSource* source) {
  ++sources_version_;
  schedule_known_ = false;
  sources_.push_back({source, kNever});
  Reschedule();
}

void Machine::RemoveEventSource(EventSource* source) {
  ++sources_version_;
  schedule_known_ = false;
  std::erase_if(sources_, [source](const ScheduledSource& s) { return s.source == source; });
  Reschedule();
}

void Machine::Reschedule() {
  RefreshSchedule();
  // Inside an event's handler the loop that runs events sets it on leaving.
  if (!running_event_) next_event_ = NextEventTime();
}

void Machine::RefreshSchedule() {
  for (ScheduledSource& s : sources_)
    s.next = s.source->NextEventTime();
  schedule_known_ = false;
}

MachineTime Machine::NextEventTime() const {
  MachineTime next = kNever;
  for (const ScheduledSource& s : sources_)
    next = std::min(next, s.next);
  return next;
}

// The source whose event comes first (of equal times, the one added first)
// and the first of the others: while only the first one's own time moves,
// the next event is known without looking at them all again.
void Machine::ScanSchedule() {
  due_ = runner_up_ = sources_.size();
  due_time_ = runner_up_time_ = kNever;
  for (std::size_t i = 0; i < sources_.size(); ++i) {
    const MachineTime t = sources_[i].next;
    if (t < due_time_) {
      runner_up_ = due_;
      runner_up_time_ = due_time_;
      due_ = i;
      due_time_ = t;
    } else if (t < runner_up_time_) {
      runner_up_ = i;
      runner_up_time_ = t;
    }
  }
  schedule_known_ = true;
}

void Machine::RunDueEvents() {
  if (running_event_) return;  // no event runs inside another one's handler
  running_event_ = true;
  // Nothing is due for Spend while a handler runs: its port accesses need
  // not come here to be turned away.
  next_event_ = kNever;
  if (time_base_ == TimeBase::kHost) RefreshSchedule();
  for (;;) {
    if (!schedule_known_) ScanSchedule();
    if (due_ == sources_.size() || due_time_ > now_) {
      next_event_ = due_time_;
      break;
    }
    // The event runs at its own time stamp, even when the program noticed it
    // late; afterwards the clock is where it was (or later, if the handler
    // spent more).
    EventSource* const source = sources_[due_].source;
    const std::uint64_t sources_version = sources_version_;
    const MachineTime resume = now_;
    now_ = due_time_;
    source->RunEvent();
    if (event_observer_) event_observer_();
    now_ = std::max(resume, now_);
    if (sources_version != sources_version_) {
      // The handler added or removed sources: find the one that ran.
      for (ScheduledSource& s : sources_)
        if (s.source == source) s.next = source->NextEventTime();
      schedule_known_ = false;
      continue;
    }
    const MachineTime next = source->NextEventTime();
    sources_[due_].next = next;
    if (!schedule_known_) continue;  // the handler rescheduled
    if (next < runner_up_time_ || (next == runner_up_time_ && due_ < runner_up_)) {
      due_time_ = next;
    } else {
      schedule_known_ = false;
    }
  }
  running_event_ = false;
}

int Machine::AddIdleHook(IdleHook hook) {
  idle_hooks_.emplace_back(next_hook_id_, std::move(hook));
  return next_hook_id_++;
}

void Machine::RemoveIdleHook(int id) {
  std::erase_if(idle_hooks_, [id](const auto& h) { return h.first == id; });
}

void Machine::MapMemory(std::uint32_t first, std::uint32_t last, MemoryDevice* device) {
  for (std::uint32_t block = first >> kMemoryBlockBits;
       block <= (last >> kMemoryBlockBits) && block < memory_blocks_.size(); ++block)
    memory_blocks_[block] = device;
}

void Machine::EnableInterrupts() {
  interrupt_flag_ = true;
  // The interrupt controller delivers what it held back while the flag was
  // clear.
  pic_.DeliverPending();
}

void Machine::SetBiosService(std::uint8_t interrupt, BiosService service) {
  bios_[interrupt] = std::move(service);
}

void Machine::CallBios(std::uint8_t interrupt, CpuRegisters& regs) {
  if (bios_[interrupt]) bios_[interrupt](regs);
}

}  // namespace orvex::pc
