// A stand-in for the edge interrupt in the capture tests: puts one sample
// into the sample ring at every sample time, as the resampler does, from a
// function of the sample's number. The frequency is turned into the period
// that ReadFrequency turns back (within the rounding of the division).
//
//   RingFeeder feeder(station.machine(), 2560, [](std::uint64_t n) { return 1500; });
//
// The first sample is due at `start` (by default 1 ms from now, after the
// StartReceiver that the code under test calls first, which empties the
// ring). A generator that returns nothing ends the signal.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>

#include "capture/receiver_state.h"
#include "capture/sample_stream.h"
#include "platform/pc/event_source.h"
#include "platform/pc/machine.h"

namespace orvex::test {

class RingFeeder : public pc::EventSource {
 public:
  using Generator = std::function<std::optional<std::uint16_t>(std::uint64_t sample)>;
  // Called with the number of a sample just before it is put in the ring.
  using Observer = std::function<void(std::uint64_t sample)>;

  RingFeeder(pc::Machine& machine, double samples_per_second, Generator generator,
             pc::MachineTime start_delay = pc::kNanosPerMilli)
      : machine_(machine),
        nanos_per_sample_(pc::kNanosPerSecond / samples_per_second),
        generator_(std::move(generator)),
        start_(machine.Now() + start_delay) {
    machine_.AddEventSource(this);
  }
  ~RingFeeder() override { machine_.RemoveEventSource(this); }
  RingFeeder(const RingFeeder&) = delete;
  RingFeeder& operator=(const RingFeeder&) = delete;

  // Samples arrive `burst` at a time (every burst-th sample time), as when
  // the program has fallen behind.
  void SetBurst(unsigned burst) { burst_ = burst == 0 ? 1 : burst; }
  void SetObserver(Observer observer) { observer_ = std::move(observer); }

  std::uint64_t delivered() const { return next_; }
  // When sample `n` (or a fraction of the way to the next) falls due.
  pc::MachineTime TimeOfSample(double n) const {
    return start_ + static_cast<pc::MachineTime>(std::llround(n * nanos_per_sample_));
  }
  bool ended() const { return ended_; }

  pc::MachineTime NextEventTime() const override {
    if (ended_) return pc::kNever;
    const std::uint64_t due = (next_ / burst_ + 1) * burst_ - 1;  // last sample of the burst
    return start_ +
           static_cast<pc::MachineTime>(std::llround(static_cast<double>(due) * nanos_per_sample_));
  }

  void RunEvent() override {
    for (unsigned i = 0; i < burst_ && !ended_; ++i)
      Deliver();
  }

  // The period of a frequency as the edge timing would measure it.
  static std::uint16_t PeriodFor(std::uint16_t frequency_hz) {
    if (frequency_hz == 0) return 0;
    const double period =
        std::round(static_cast<double>(TheReceiverConfig.FrequencyConstant) / frequency_hz);
    return static_cast<std::uint16_t>(std::min(period, 65535.0));
  }

 private:
  void Deliver() {
    const std::optional<std::uint16_t> frequency = generator_(next_);
    if (!frequency) {
      ended_ = true;
      return;
    }
    if (observer_) observer_(next_);
    SampleRing& ring = TheSampleRing;
    ring.entries[ring.write_position / 2] = PeriodFor(*frequency);
    ++ring.count;
    ring.write_position = static_cast<std::uint16_t>((ring.write_position + 2) & 0x7FF);
    ++next_;
  }

  pc::Machine& machine_;
  double nanos_per_sample_;
  Generator generator_;
  pc::MachineTime start_;
  unsigned burst_ = 1;
  Observer observer_;
  std::uint64_t next_ = 0;
  bool ended_ = false;
};

// The tone detector's reference as the waits run it: the sign used for each
// sample, with the extra advance of two steps after every line. A signal
// that rises while it is +1 and falls while it is -1 is the tone, in step.
class ToneReference {
 public:
  explicit ToneReference(std::uint16_t step) : step_(step) {}
  int Next() {
    if (n_ > 0 && n_ % PixelsPerLine == 0) phase_ = static_cast<std::uint16_t>(phase_ + 2 * step_);
    phase_ = static_cast<std::uint16_t>(phase_ + step_);
    if (phase_ & 0xFF00) {
      phase_ &= 0xFF;
      sign_ = -sign_;
    }
    ++n_;
    return sign_;
  }

 private:
  std::uint16_t step_;
  std::uint16_t phase_ = 0;
  int sign_ = 1;
  std::uint64_t n_ = 0;
};

// Frequencies that ramp up and down in step with a reference: 20 Hz a sample
// around `centre_hz`.
class InStepTone {
 public:
  InStepTone(std::uint16_t step, std::uint16_t centre_hz) : reference_(step), f_(centre_hz) {}
  std::uint16_t Next() {
    f_ += reference_.Next() > 0 ? kRampHz : -kRampHz;
    return static_cast<std::uint16_t>(f_);
  }

 private:
  static constexpr int kRampHz = 20;
  ToneReference reference_;
  int f_;
};

}  // namespace orvex::test
