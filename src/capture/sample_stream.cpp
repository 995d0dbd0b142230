/*
 * Edges enter through EdgeInterrupt, which measures each counted period and has ResampleEdge store
 * it in the ring once per sample time that has passed. ReadFrequency takes the entries out on the
 * other side and converts them to Hz. Ring and clock are shared between interrupt level and the
 * reader, so the reader takes a sample with interrupts off.
 */
#include "capture/sample_stream.h"

#include "capture/capture_state.h"
#include "capture/receiver_hardware.h"
#include "capture/receiver_ports.h"
#include "capture/receiver_state.h"
#include "capture/signal_wait.h"
#include "capture/tone_detector.h"
#include "platform/pc/machine.h"
#include "platform/pc/pit8253.h"
#include "platform/pc/ports.h"

namespace orvex {

namespace {

using namespace receiver_ports;

// Wraps byte offsets over 1024 two-byte entries: 2046 + 2 = 2048 becomes 0.
constexpr std::uint16_t kRingPositionMask = 0x7FF;
constexpr std::uint16_t kEntryBytes = 2;
constexpr std::uint16_t kFractionOne = 256;
constexpr std::uint16_t kFractionMask = 0xFF;

// A sample stored at ring entry `entry`, its sample time `ticks_since_due`
// timer ticks before the edge being resampled.
void NoteSampleDue(std::size_t entry, std::uint16_t ticks_since_due) {
  SampleClock& clock = TheSampleClock;
  clock.due[entry] = clock.edge_time - static_cast<pc::MachineTime>(ticks_since_due) *
                                           pc::kNanosPerSecond / pc::pit::kInputHz;
}

}  // namespace

void ResampleEdge(std::uint16_t period) {
  ResamplerState& r = TheResampler;
  SampleRing& ring = TheSampleRing;
  // A zero step would also keep the loop below from ever ending.
  if (r.current_step == 0) return;  // no reception set up
  r.tick_accumulator = static_cast<std::uint16_t>(r.tick_accumulator + period);
  while (r.tick_accumulator >= r.current_step) {
    r.tick_accumulator = static_cast<std::uint16_t>(r.tick_accumulator - r.current_step);
    ring.entries[ring.write_position / kEntryBytes] = period;
    NoteSampleDue(ring.write_position / kEntryBytes, r.tick_accumulator);
    ++ring.count;
    ring.write_position = (ring.write_position + kEntryBytes) & kRingPositionMask;
    // Carries the step's fraction from sample to sample: with a step of 100 and 128/256, the steps
    // run 100, 100, 101, 100, 101, averaging 100.5 ticks in the long run.
    const std::uint16_t sum = static_cast<std::uint16_t>(r.fraction_accumulator + r.step_fraction);
    if (sum >= kFractionOne) {
      r.fraction_accumulator = sum & kFractionMask;
      r.current_step = static_cast<std::uint16_t>(r.step_whole + 1);
    } else {
      r.fraction_accumulator = sum;
      r.current_step = r.step_whole;
    }
  }
}

void EdgeInterrupt(void* /*context*/) {
  const ReceiverConfig& config = TheReceiverConfig;
  // Reading this register also clears its change bits, and with them the UART's modem-status
  // interrupt.
  const std::uint8_t status =
      pc::inb(static_cast<pc::Port>(config.uart_base + kModemStatusRegister));
  if ((status & config.EdgeMask) == config.EdgeMask) {
    // Latching freezes the count, so both bytes belong to the same moment.
    pc::outb(kTimerControl, kLatchChannel0);
    const std::uint8_t low = pc::inb(kTimerChannel0);
    const std::uint8_t high = pc::inb(kTimerChannel0);
    const auto count = static_cast<std::uint16_t>(low | (high << 8));
    // The timer counts down, hence previous minus current; 16-bit wrapping handles a reload, as
    // 100 - 65000 gives 636.
    const auto period = static_cast<std::uint16_t>(TheResampler.last_count - count);
    TheResampler.last_count = count;
    // Must precede ResampleEdge, which dates its samples back from this time.
    TheSampleClock.edge_time = pc::ActiveMachine().Now();
    ResampleEdge(period);
    if (TheEdgeObserver.observer) TheEdgeObserver.observer(TheEdgeObserver.context, period);
  }
  // Sent for uncounted edges too, or the controller would hold back further interrupts.
  pc::outb(kPicCommand, kEndOfInterrupt);
}

void SetEdgeObserver(EdgeObserver observer, void* context) {
  // The interrupt handler reads the pair; it must never see half of it.
  pc::DisableInterrupts();
  TheEdgeObserver = EdgeObserverState{observer, context};
  pc::EnableInterrupts();
}

std::uint16_t ReadFrequency() {
  if (TheSignalWait.stopped) return 0;
  ++SamplesRead;
  if (TheSampleRing.count == 0 && !WaitForSample()) {
    --SamplesRead;  // no sample was taken
    return 0;
  }
  SampleRing& ring = TheSampleRing;
  pc::DisableInterrupts();
  const std::uint16_t period = ring.entries[ring.read_position / kEntryBytes];
  TheSampleClock.last_read = TheSampleClock.due[ring.read_position / kEntryBytes];
  --ring.count;
  ring.read_position = (ring.read_position + kEntryBytes) & kRingPositionMask;
  pc::EnableInterrupts();
  SampleTaken();

  // At the bound, 1190000 / 19 = 62631 still fits 16 bits; 18 would give 66111.
  const std::uint16_t frequency =
      period < kShortestPeriod
          ? std::uint16_t{0}
          : static_cast<std::uint16_t>(TheReceiverConfig.FrequencyConstant / period);
  ToneStep(frequency);
  return frequency;
}

// False does not promise a sample: it also comes back once the wait has stopped or GiveUpIfQuiet
// gives up, which lets polling loops end.
bool RingEmpty() {
  if (TheSignalWait.stopped) return false;  // nothing more to wait for
  if (TheSampleRing.count != 0) return false;
  return !GiveUpIfQuiet();
}

}  // namespace orvex
