// The small emulated PC under the station's own code: one I/O bus, one memory
// map for the regions the program touches (BIOS data area, display memory), the
// CPU's interrupt flag and vector table, BIOS software-interrupt services, and
// one clock (host or virtual) that every device runs on.
//
// Everything runs on the program's one thread. Devices that watch the outside
// world (a sound card, a serial port) buffer time-stamped events from their
// own threads; the machine delivers them, in time order and with their own
// time stamps, whenever the program spends time or waits.
//
// The machine is a whole PC minus its display: the interrupt controller, the
// interval timer, two serial ports, the keyboard controller and the BIOS
// data area are mapped when it is built, and the BIOS's timer and keyboard
// handlers (vectors 8 and 9) and its int 16h keyboard service are installed.
// The display adapter maps itself onto the bus and memory map later.
//
// The program uses one machine at a time, the active one (the free functions
// of ports.h reach it: ports, the interrupt flag and vectors, memory). A test
// builds its own.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/pc/bios_data_area.h"
#include "platform/pc/event_source.h"
#include "platform/pc/io_bus.h"
#include "platform/pc/keyboard_controller.h"
#include "platform/pc/machine_time.h"
#include "platform/pc/memory_device.h"
#include "platform/pc/pic8259.h"
#include "platform/pc/pit8253.h"
#include "platform/pc/uart8250.h"
#include "platform/stop/stop_token.h"

namespace orvex::pc {

// An interrupt service routine: a plain function with a context pointer, so
// that a vector can be saved, compared and put back like the real far pointer.
struct InterruptHandler {
  void (*function)(void* context) = nullptr;
  void* context = nullptr;
  bool operator==(const InterruptHandler&) const = default;
};

// Registers of a BIOS software-interrupt call (int 10h, int 16h).
struct CpuRegisters {
  std::uint16_t ax = 0;
  std::uint16_t bx = 0;
  std::uint16_t cx = 0;
  std::uint16_t dx = 0;
  bool zero_flag = false;
};
using BiosService = std::function<void(CpuRegisters&)>;

class Machine {
 public:
  // What one port access costs in machine time, as on the ISA bus.
  static constexpr MachineTime kPortAccessCost = 1 * kNanosPerMicro;

  explicit Machine(TimeBase time_base);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  TimeBase time_base() const { return time_base_; }
  MachineTime Now() const { return now_; }
  // Host monotonic clock (CLOCK_MONOTONIC, in ns) to machine time.
  MachineTime FromHostMonotonic(std::int64_t host_ns) const { return host_ns - host_epoch_ns_; }
  // A live source (a sound card, a serial port) learns of its edges only
  // some time after they happened: a sound card a block of audio at a time.
  // On the host clock machine time then runs behind the host's by that
  // latency and the run-ahead of port accesses (an edge stamped at host time
  // h lies at machine time h, which the machine reaches that much later),
  // so that every edge is known before machine time reaches it and a loop
  // polling the port sees the edges one by one, at their own times, not a
  // block of them at once.
  // Machine time never goes back: when the lag grows it stands still until
  // the host is that far ahead. 0 (no lag) is where a machine starts.
  void SetLiveSourceLatency(MachineTime latency);
  MachineTime host_lag() const { return host_lag_; }

  // Time passes: virtual time moves on by `cost`; on the host machine time
  // moves on by it too, waiting only when it runs ahead of the host clock by
  // more than a millisecond. Due events run afterwards. Inside an event's
  // handler time moves on by `cost` alone, on either clock.
  void Spend(MachineTime cost) {
    if (time_base_ != TimeBase::kVirtual) return SpendOnHost(cost);
    now_ += cost;
    // (While an event runs nothing is due: next_event_ is kNever.)
    if (now_ >= next_event_) RunDueEvents();
  }
  // One pass of a busy wait: virtual time jumps to the next event (or by
  // `quantum` when none is due sooner); on the host it sleeps for `quantum`,
  // at most a millisecond, unless an event is due already, and the events
  // that fell due meanwhile run at their own times. Due events run, then the
  // idle hooks (window events, terminal keys).
  void Idle(MachineTime quantum = kNanosPerMilli);
  // Busy waits until machine time reaches `t` (events run on the way).
  void IdleUntil(MachineTime t);
  // Busy waits until `done()` holds, asking it before every pass: the same
  // as `while (!done()) Idle(quantum);`. On virtual time with no hook to run
  // a pass has nothing to do but run the next events, so the passes are
  // that alone, one after another: a reception waits through thousands of
  // signal edges a second this way.
  template <typename Done>
  void IdleUntilDone(Done done, MachineTime quantum = kNanosPerMilli) {
    while (!done()) {
      if (BareVirtualPasses()) {
        VirtualIdlePass(quantum);
      } else {
        Idle(quantum);
      }
    }
  }
  // The same with a deadline: passes of Idle(t - Now()) while machine time
  // is short of `t` and `done()` does not hold.
  template <typename Done>
  void IdleUntil(MachineTime t, Done done) {
    while (now_ < t && !done()) {
      if (BareVirtualPasses()) {
        VirtualIdlePass(t - now_);
      } else {
        Idle(t - now_);
      }
    }
  }

  // The run's stop (not owned): on the host a busy-wait pass waits on it
  // beside its sleep, so a stop wakes the machine at once, and the
  // program's loops look at it here. None until one is set.
  void SetStopToken(const stop::StopToken* token) { stop_ = token; }
  const stop::StopToken* stop_token() const { return stop_; }
  bool stop_requested() const { return stop_ != nullptr && stop_->stopped(); }

  // Event sources are not owned; a source must be removed before it dies.
  void AddEventSource(EventSource* source);
  void RemoveEventSource(EventSource* source);
  // A source whose next event moved earlier says so here.
  void Reschedule();

  using IdleHook = std::function<void()>;
  int AddIdleHook(IdleHook hook);
  void RemoveIdleHook(int id);
  // Runs after the idle hooks of every busy-wait pass while the stop
  // stands, and never before (so a run without a stop pays nothing for
  // it). Empty for none.
  void SetStopHook(IdleHook hook) { stop_hook_ = std::move(hook); }

  // Measurements: called after every event, with the clock still at the
  // event's own time (plus what its handler spent). Empty for none.
  using EventObserver = std::function<void()>;
  void SetEventObserver(EventObserver observer) { event_observer_ = std::move(observer); }

  // Tests: virtual time past this point means the program waits for
  // something that never comes; the machine stops the process with a message
  // instead of spinning for ever.
  void SetVirtualTimeLimit(MachineTime limit) { virtual_time_limit_ = limit; }

  // Port accesses: each costs kPortAccessCost (a 16-bit one, two bytes on
  // consecutive ports, costs it once). Inline, with the bus's table look-up:
  // the edge interrupt and the pixel writes make millions of them.
  IoBus& bus() { return bus_; }
  std::uint8_t In8(Port port) {
    Spend(kPortAccessCost);
    return ReadPortNow(port);
  }
  void Out8(Port port, std::uint8_t value) {
    Spend(kPortAccessCost);
    WritePortNow(port, value);
  }
  std::uint16_t In16(Port port) {
    Spend(kPortAccessCost);
    const std::uint8_t low = bus_.Read(port);
    const std::uint8_t high = bus_.Read(static_cast<Port>(port + 1));
    return static_cast<std::uint16_t>(low | (high << 8));
  }
  void Out16(Port port, std::uint16_t value) {
    Spend(kPortAccessCost);
    bus_.Write(port, static_cast<std::uint8_t>(value & 0xFF));
    bus_.Write(static_cast<Port>(port + 1), static_cast<std::uint8_t>(value >> 8));
  }

  // Maps whole 256-byte blocks first..last (inclusive; first and last + 1 on
  // a block boundary); a null device unmaps them.
  void MapMemory(std::uint32_t first, std::uint32_t last, MemoryDevice* device);
  // Unmapped memory reads 0xFF and ignores writes.
  std::uint8_t ReadMemory(std::uint32_t linear) {
    MemoryDevice* device = MemoryAt(linear);
    return device ? device->ReadByte(linear) : 0xFF;
  }
  void WriteMemory(std::uint32_t linear, std::uint8_t value) {
    if (MemoryDevice* device = MemoryAt(linear)) device->WriteByte(linear, value);
  }

  // The CPU's interrupt flag and vector table.
  bool interrupts_enabled() const { return interrupt_flag_; }
  void DisableInterrupts() { interrupt_flag_ = false; }
  void EnableInterrupts();
  InterruptHandler GetVector(std::uint8_t number) const { return vectors_[number]; }
  void SetVector(std::uint8_t number, InterruptHandler handler) { vectors_[number] = handler; }
  // Runs the vector's handler as the CPU does for a hardware interrupt: with
  // the interrupt flag clear, restored on return.
  void RunInterrupt(std::uint8_t number) {
    const InterruptHandler handler = vectors_[number];
    if (!handler.function) return;
    const bool saved_flag = interrupt_flag_;
    interrupt_flag_ = false;
    handler.function(handler.context);
    interrupt_flag_ = saved_flag;  // IRET restores the flags
  }
  void SetBiosService(std::uint8_t interrupt, BiosService service);
  // A software interrupt (int 10h, int 16h, ...); an unset service leaves the
  // registers as they are.
  void CallBios(std::uint8_t interrupt, CpuRegisters& regs);

  // The devices, for the platform's own parts and for tests to inspect.
  Pic8259& pic() { return pic_; }
  Pit8253& pit() { return pit_; }
  // COM1 (0x3F8, IRQ 4) for 1, COM2 (0x2F8, IRQ 3) for 2; any other number
  // gives COM1.
  Uart8250& serial_port(int com_number) { return com_number == 2 ? com2_ : com1_; }
  // The DSR input a receiver interface drives.
  DsrLine& SerialDsrLine(int com_number) { return serial_port(com_number); }
  KeyboardController& keyboard() { return keyboard_; }
  BiosDataArea& bios_data() { return bios_data_; }

 private:
  void InstallBios();
  static void UnexpectedInterrupt(void* context);
  void SpendOnHost(MachineTime cost);
  // Idle's pass on virtual time, without the idle hooks; the whole of a
  // pass when there are none.
  void VirtualIdlePass(MachineTime quantum);
  // A pass with no hook to run: virtual time, no idle hook, no stop
  // standing (a stop's hook runs in every pass once it stands).
  bool BareVirtualPasses() const {
    return time_base_ == TimeBase::kVirtual && idle_hooks_.empty() && !stop_requested();
  }
  void RunDueEvents();
  MachineTime NextEventTime() const;
  MachineTime HostNow() const;
  // A byte port access through the bus, except that the ports a signal
  // edge's interrupt uses (the UARTs' modem status, the timer's channel 0
  // and control word, the interrupt controller's command port) go straight
  // to the machine's own devices while those answer them.
  std::uint8_t ReadPortNow(Port port) {
    IoDevice* const device = bus_.DeviceAt(port);
    if (device == &com1_) return com1_.Read(port);
    if (device == &com2_) return com2_.Read(port);
    if (device == &pit_ && port == pit::kChannel0Port) return pit_.ReadCountAt(now_);
    return device ? device->ReadPort(port) : 0xFF;
  }
  void WritePortNow(Port port, std::uint8_t value) {
    IoDevice* const device = bus_.DeviceAt(port);
    if (device == &pic_ && port == pic::kCommandPort) return pic_.WriteCommand(value);
    if (device == &pit_ && port == pit::kControlPort) return pit_.WriteControlAt(value, now_);
    if (device) device->WritePort(port, value);
  }
  MemoryDevice* MemoryAt(std::uint32_t linear) const {
    const std::uint32_t block = linear >> kMemoryBlockBits;
    return block < memory_blocks_.size() ? memory_blocks_[block] : nullptr;
  }

  TimeBase time_base_;
  MachineTime now_ = 0;
  std::int64_t host_epoch_ns_ = 0;
  MachineTime host_lag_ = 0;
  MachineTime next_event_ = kNever;  // cached, virtual time base
  MachineTime virtual_time_limit_ = kNever;
  bool running_event_ = false;
  // Each source with its next event time as last asked: a source's time is
  // asked again after its own event and on Reschedule(); on the host time
  // base (live sources fill their queues from other threads) every time.
  struct ScheduledSource {
    EventSource* source;
    MachineTime next;
  };
  std::vector<ScheduledSource> sources_;
  std::uint64_t sources_version_ = 0;  // moves on when a source is added or removed
  // ScanSchedule's answer, while `schedule_known_`: indexes into sources_
  // (sources_.size() for none) and their times.
  bool schedule_known_ = false;
  std::size_t due_ = 0;
  MachineTime due_time_ = kNever;
  std::size_t runner_up_ = 0;
  MachineTime runner_up_time_ = kNever;
  void ScanSchedule();
  void RefreshSchedule();
  std::vector<std::pair<int, IdleHook>> idle_hooks_;
  EventObserver event_observer_;
  int next_hook_id_ = 1;
  bool in_idle_hooks_ = false;
  const stop::StopToken* stop_ = nullptr;
  IdleHook stop_hook_;

  IoBus bus_;
  // The real-mode address space in blocks of 256 bytes, each to the device
  // that answers it, so a display-memory access is one table look-up.
  static constexpr unsigned kMemoryBlockBits = 8;
  static constexpr std::uint32_t kAddressSpace = 0x110000;  // 1 MB and the HMA
  std::array<MemoryDevice*, (kAddressSpace >> kMemoryBlockBits)> memory_blocks_{};

  bool interrupt_flag_ = true;
  std::array<InterruptHandler, 256> vectors_{};
  std::array<BiosService, 256> bios_{};

  // Built after the bus, the memory map and the vectors they map into.
  Pic8259 pic_;
  Pit8253 pit_;
  Uart8250 com1_;
  Uart8250 com2_;
  KeyboardController keyboard_;
  BiosDataArea bios_data_;
};

// The active machine: the one the station's code talks to. Set by the first
// machine built, cleared when it is destroyed, or set explicitly. Inline:
// every port access of the station's code goes through it.
namespace detail {
extern Machine* active_machine;
[[noreturn]] void NoActiveMachine();
}  // namespace detail
inline Machine& ActiveMachine() {
  if (!detail::active_machine) [[unlikely]]
    detail::NoActiveMachine();
  return *detail::active_machine;
}
inline bool HasActiveMachine() {
  return detail::active_machine != nullptr;
}
inline void SetActiveMachine(Machine* machine) {
  detail::active_machine = machine;
}

}  // namespace orvex::pc
