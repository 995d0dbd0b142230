/*
 * Turns the serial port and timer channel 0 into an edge timer for a reception and afterwards puts
 * the machine back. StartReceiver fills the configuration and resampler, saves the vectors,
 * interrupt mask and BIOS time, then lets the port interrupt through to EdgeInterrupt. The BIOS
 * clock stands still meanwhile, so StopReceiver has CorrectDosClock work out the elapsed time from
 * the samples read. RetuneReceiver changes the rate part-way and keeps the sums that this
 * correction needs. CheckInterface works by polling and needs no reception.
 */
#include "capture/receiver_hardware.h"

#include <algorithm>
#include <cmath>

#include "capture/phasing_detector.h"
#include "capture/receiver_model.h"
#include "capture/receiver_ports.h"
#include "capture/receiver_state.h"
#include "capture/sample_stream.h"
#include "capture/signal_wait.h"
#include "platform/pc/ports.h"

namespace orvex {

namespace {

using namespace receiver_ports;

constexpr double kTicksPerBiosTick = 65536;
// The BIOS tick count returns to 0 on reaching this value and the midnight flag records the new
// day; CorrectDosClock does the same by hand.
constexpr std::uint32_t kBiosTicksPerDay = 1573040;
constexpr double kSecondsPerMinute = 60;
constexpr std::uint32_t kCheckReads = 65536;
constexpr std::uint32_t kCheckMinimumChanges = 50;
constexpr std::uint16_t kComPort2 = 2;
constexpr double kFractionScale = 256;
// The line rates a reception accepts: the rate is kept as a byte, and below
// about 19 lines a minute a sample would last more timer ticks than the
// 16-bit step holds.
constexpr double kLowestLinesPerMinute = 20;
constexpr double kHighestLinesPerMinute = 255;
constexpr double kLongestStep = 65535;

// Calibration display: rows up from the visible bottom.
constexpr std::uint16_t kTopMargin = 5;
constexpr std::uint16_t kBaselineUp = 20;
constexpr std::uint16_t kPlotHeightLess = 25;
constexpr std::uint16_t kTextRowUp = 18;
constexpr std::uint16_t kMenuRowUp = 10;

// Stops at row 0 when the screen is too low: Up(10, 20) is 0, where a plain 16-bit subtraction
// would wrap to 65526.
std::uint16_t Up(std::uint16_t h, std::uint16_t rows) {
  return h > rows ? static_cast<std::uint16_t>(h - rows) : 0;
}

constexpr std::uint16_t kTickBytes = 4;

// The 5 bytes of BIOS time, moved with interrupts disabled so that no timer
// tick comes between them.
class BiosTimeAccess {
 public:
  // The earlier interrupt state is remembered so that use inside a stretch with interrupts off
  // does not turn them on at its end.
  BiosTimeAccess() : interrupts_were_on_(pc::ActiveMachine().interrupts_enabled()) {
    pc::DisableInterrupts();
  }
  ~BiosTimeAccess() {
    if (interrupts_were_on_) pc::EnableInterrupts();
  }
  BiosTimeAccess(const BiosTimeAccess&) = delete;
  BiosTimeAccess& operator=(const BiosTimeAccess&) = delete;

 private:
  bool interrupts_were_on_;
};

// Bytes 0 to 3 are the tick count, lowest first, and byte 4 is the midnight flag; CorrectDosClock
// relies on this order.
void SaveBiosTime(std::array<std::uint8_t, 5>& bytes) {
  BiosTimeAccess access;
  for (std::uint16_t i = 0; i < kTickBytes; ++i) {
    bytes[i] = pc::PeekByte(kBiosSegment, static_cast<std::uint16_t>(kTickCountOffset + i));
  }
  bytes[kTickBytes] = pc::PeekByte(kBiosSegment, kMidnightFlagOffset);
}

void RestoreBiosTime(const std::array<std::uint8_t, 5>& bytes) {
  BiosTimeAccess access;
  for (std::uint16_t i = 0; i < kTickBytes; ++i) {
    pc::PokeByte(kBiosSegment, static_cast<std::uint16_t>(kTickCountOffset + i), bytes[i]);
  }
  pc::PokeByte(kBiosSegment, kMidnightFlagOffset, bytes[kTickBytes]);
}

void ChoosePort(std::uint8_t port_number, ReceiverConfig& config) {
  if (port_number == kComPort2) {
    config.uart_base = kCom2Base;
    config.interrupt_vector = kCom2Vector;
    config.controller_bit = kCom2ControllerBit;
  } else {
    config.uart_base = kCom1Base;
    config.interrupt_vector = kCom1Vector;
    config.controller_bit = kCom1ControllerBit;
  }
}

// Mask, constant and edges_per_cycle must change together, since the constant has to match the
// period that the mask lets through. It runs before SetUpResampler, which divides by
// edges_per_cycle.
void ChooseEdgeMode(bool both_edges, ReceiverConfig& config) {
  // Every change of DSR (half periods), or only changes to high (full
  // periods): delta DSR, and delta DSR with DSR.
  constexpr std::uint8_t kAnyEdgeMask = 0x02;
  constexpr std::uint8_t kRisingEdgeMask = 0x22;
  if (both_edges) {
    config.EdgeMask = kAnyEdgeMask;
    config.FrequencyConstant = kHalfPeriodConstant;
    config.edges_per_cycle = 2;
  } else {
    config.EdgeMask = kRisingEdgeMask;
    config.FrequencyConstant = kFullPeriodConstant;
    config.edges_per_cycle = 1;
  }
}

// Rates outside what a byte and the 16-bit step hold are taken to the
// nearest one they do; the settings only offer 60, 120 and 240.
double AcceptedLinesPerMinute(double lines_per_minute) {
  // Written as a negation so that a rate that is not a number also ends at the lowest one.
  if (!(lines_per_minute >= kLowestLinesPerMinute)) return kLowestLinesPerMinute;
  return std::min(lines_per_minute, kHighestLinesPerMinute);
}

// The rate must not be 0; both callers test for that first.
double SecondsPerSample(std::uint8_t lines_per_minute) {
  return (kSecondsPerMinute / lines_per_minute) / PixelsPerLine;
}

// The sample clock's step: TicksPerSample timer ticks per sample, kept as a
// whole step and a fraction in 1/256.
void SetResamplerStep(double clock_frequency, double lines_per_minute, ReceiverConfig& config) {
  const double samples_per_second = PixelsPerLine * lines_per_minute / kSecondsPerMinute;
  // The clamp keeps the step at one tick or more and within 16 bits. A result of 700.25 becomes
  // step_whole 700 and step_fraction 64 (0.25 of 256); what is left below 1/256 tick is dropped.
  config.TicksPerSample = std::clamp(clock_frequency / samples_per_second, 1.0, kLongestStep);
  MarkerFrequency = static_cast<std::uint16_t>(static_cast<std::uint32_t>(samples_per_second) /
                                               config.edges_per_cycle);
  ResamplerState& r = TheResampler;
  const double whole = std::floor(config.TicksPerSample);
  r.step_whole = static_cast<std::uint16_t>(whole);
  r.step_fraction = static_cast<std::uint16_t>((config.TicksPerSample - whole) * kFractionScale);
  r.fraction_accumulator = 0;
  r.current_step = r.step_whole;
}

// For a fresh start only: RetuneReceiver calls SetResamplerStep alone, because clearing the tick
// accumulator and last count would lose its place in the running timer.
void SetUpResampler(double clock_frequency, double lines_per_minute, ReceiverConfig& config) {
  SetResamplerStep(clock_frequency, lines_per_minute, config);
  TheResampler.tick_accumulator = 0;
  TheResampler.last_count = 0;
}

}  // namespace

// With h = 479 the baseline is row 459 and the plot 454 rows high, so its top lands on row 5, the
// top margin.
CalibrationGeometry CalibrationGeometryFor(std::uint16_t h) {
  CalibrationGeometry g;
  g.left_column = 0;
  g.top_margin = kTopMargin;
  g.baseline_row = Up(h, kBaselineUp);
  g.plot_height = Up(h, kPlotHeightLess);
  g.text_row = Up(h, kTextRowUp);
  g.menu_row = Up(h, kMenuRowUp);
  return g;
}

void StartReceiver(double clock_frequency, double lines_per_minute, bool both_edges,
                   std::uint16_t phasing_colour, std::uint8_t port_number,
                   std::uint16_t last_column, std::uint16_t visible_bottom) {
  // This has to come before anything below is assigned: the stop still reads the old port, vector,
  // line rate and SamplesRead.
  StopReceiver();  // a reception still running is given back first
  ReceiverConfig& config = TheReceiverConfig;
  SamplesRead = 0;
  TheSampleClock.last_read = pc::kNever;
  config.samples_before_retune = 0;
  config.seconds_before_retune = 0;
  lines_per_minute = AcceptedLinesPerMinute(lines_per_minute);
  config.lines_per_minute = static_cast<std::uint8_t>(lines_per_minute);
  config.last_column = last_column;
  config.visible_bottom = visible_bottom;
  TheCalibrationGeometry = CalibrationGeometryFor(visible_bottom);

  ChoosePort(port_number, config);
  ChooseEdgeMode(both_edges, config);
  if (!(clock_frequency > 0)) clock_frequency = kReceiverTimerHz;  // 0: the internal clock
  config.phasing_colour = phasing_colour;
  SetUpResampler(clock_frequency, lines_per_minute, config);

  SampleRing& ring = TheSampleRing;
  ring.write_position = 0;
  ring.read_position = 0;
  ring.count = 0;
  ResetPhasingDetector(phasing_colour);
  ResetSignalWait();

  SavedMachineState& saved = TheSavedMachineState;
  SaveBiosTime(saved.bios_time);
  saved.timer_vector = pc::GetIntVec(kTimerVector);
  saved.serial_vector = pc::GetIntVec(config.interrupt_vector);
  // Marks the saved state as valid, before the first vector is changed; StopReceiver restores
  // nothing without it.
  saved.taken_over = &pc::ActiveMachine();
  // The handler is in place, with its ring and resampler ready, before the port's interrupt is
  // enabled and unmasked below.
  pc::SetIntVec(config.interrupt_vector, pc::InterruptHandler{&EdgeInterrupt, nullptr});

  const pc::Port base = config.uart_base;
  pc::outb(static_cast<pc::Port>(base + kModemControlRegister), kModemControlReceive);
  // Line control comes before interrupt enable because its top bit decides whether the register at
  // base + 1 is interrupt enable or half of the baud divisor.
  pc::outb(static_cast<pc::Port>(base + kLineControlRegister), kLineControlReceive);
  pc::outb(static_cast<pc::Port>(base + kInterruptEnableRegister), kModemStatusInterruptOnly);
  // Reading the modem status clears its change bits, so a change from before the start is not left
  // pending as an edge.
  pc::inb(static_cast<pc::Port>(base + kModemStatusRegister));

  saved.interrupt_mask = pc::inb(kPicMask);
  // A set bit blocks its interrupt, so the port and the keyboard alone get through. The timer
  // interrupt is blocked too, which is what stops the BIOS tick count.
  pc::outb(kPicMask,
           static_cast<std::uint8_t>(~(config.controller_bit + kKeyboardControllerBit) & 0xFF));

  pc::outb(kTimerControl, kRateGeneratorLowHigh);
  pc::outb(kTimerChannel0, kReceiveReloadByte);
  pc::outb(kTimerChannel0, kReceiveReloadByte);
}

void StopReceiver() {
  const ReceiverConfig& config = TheReceiverConfig;
  SavedMachineState& saved = TheSavedMachineState;
  // A state saved from another machine (one a test has thrown away) is
  // forgotten, not written into this one.
  const bool ours = saved.taken_over == &pc::ActiveMachine();
  // Cleared at once, so that a second stop finds nothing to restore and does not add the elapsed
  // time to the clock again.
  saved.taken_over = nullptr;
  if (!ours) return;
  pc::outb(kTimerControl, kSquareWaveLowHigh);
  pc::outb(kTimerChannel0, kBiosReloadByte);
  pc::outb(kTimerChannel0, kBiosReloadByte);
  pc::outb(kPicMask, saved.interrupt_mask);
  const pc::Port base = config.uart_base;
  pc::outb(static_cast<pc::Port>(base + kLineControlRegister), kLineControlReceive);
  // The port is silenced before its vector goes back, so that a late edge does not reach the
  // earlier handler.
  pc::outb(static_cast<pc::Port>(base + kInterruptEnableRegister), kNoUartInterrupts);
  pc::SetIntVec(kTimerVector, saved.timer_vector);
  pc::SetIntVec(config.interrupt_vector, saved.serial_vector);
  CorrectDosClock();
}

void RetuneReceiver(double clock_frequency, double lines_per_minute) {
  ReceiverConfig& config = TheReceiverConfig;
  // Closes the stretch at the old rate before the rate is overwritten. Ten lines' worth of samples
  // at 120 a minute give 5 seconds; ten more after a retune to 60 add 10.
  if (config.lines_per_minute != 0)
    config.seconds_before_retune +=
        (SamplesRead - config.samples_before_retune) * SecondsPerSample(config.lines_per_minute);
  config.samples_before_retune = SamplesRead;
  lines_per_minute = AcceptedLinesPerMinute(lines_per_minute);
  config.lines_per_minute = static_cast<std::uint8_t>(lines_per_minute);
  if (!(clock_frequency > 0)) clock_frequency = kReceiverTimerHz;
  // The interrupt handler must not see half a step.
  pc::DisableInterrupts();
  SetResamplerStep(clock_frequency, lines_per_minute, config);
  // Interrupts are on after this whatever they were before, so call it with them enabled.
  pc::EnableInterrupts();
}

bool CheckInterface(std::uint8_t port_number) {
  const pc::Port base = port_number == kComPort2 ? kCom2Base : kCom1Base;
  pc::outb(static_cast<pc::Port>(base + kModemControlRegister), kModemControlCheck);
  const auto status_port = static_cast<pc::Port>(base + kModemStatusRegister);
  std::uint32_t changes = 0;
  for (std::uint32_t i = 0; i < kCheckReads; ++i) {
    // Each read clears the change bit, so this counts reads that found DSR changed since the one
    // before; several changes between two reads count once. It takes at least 51 to pass.
    if (pc::inb(status_port) & kDeltaDsr) ++changes;
  }
  return changes > kCheckMinimumChanges;
}

void CorrectDosClock() {
  SavedMachineState& saved = TheSavedMachineState;
  const std::uint8_t lines_per_minute = TheReceiverConfig.lines_per_minute;
  std::uint32_t elapsed = 0;
  if (lines_per_minute != 0) {
    // A reception retuned part-way counts its samples at each rate.
    const double seconds = TheReceiverConfig.seconds_before_retune +
                           (SamplesRead - TheReceiverConfig.samples_before_retune) *
                               SecondsPerSample(lines_per_minute);
    // Rounded to the nearest BIOS tick: at about 18.2 a second, a minute is some 1092 ticks.
    elapsed =
        static_cast<std::uint32_t>(std::llround(seconds * kReceiverTimerHz / kTicksPerBiosTick));
  }
  std::uint32_t ticks = 0;
  for (std::size_t i = kTickBytes; i-- > 0;)
    ticks = (ticks << 8) | saved.bios_time[i];
  ticks += elapsed;
  // Starting from 1573000, 100 elapsed ticks give 1573100, which becomes 60 with the midnight flag
  // raised by one. The loop covers a reception that passes more than one midnight.
  while (ticks >= kBiosTicksPerDay) {
    ticks -= kBiosTicksPerDay;
    ++saved.bios_time[4];
  }
  for (std::size_t i = 0; i < kTickBytes; ++i)
    saved.bios_time[i] = static_cast<std::uint8_t>(ticks >> (8 * i));
  RestoreBiosTime(saved.bios_time);
}

}  // namespace orvex
