// A sound card's input through SDL2 audio capture: the receiver's audio goes
// through the receiver interface on SDL's audio thread. Each edge is time-stamped from
// its sample position on the card's own sample clock, tied to the host's
// monotonic clock (see SampleClock), never from when a callback happened to
// run.
#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/receiver/dsp/receiver_interface.h"
#include "platform/receiver/sources/live_edge_queue.h"
#include "platform/receiver/sources/signal_source.h"
#include "platform/status/status.h"

namespace orvex::sdl {
struct Library;
}  // namespace orvex::sdl

namespace orvex::receiver {

// Ties a stream's sample positions to the host clock. Each block of audio
// arrives some time after its last sample was taken, never before; the
// smallest such delay is the best estimate of where sample 0 lies, and the
// edges are timed from it on the card's own sample clock, as a recording
// made on the card is. During the first ten seconds (the stream settling,
// the station starting) the estimate moves earlier whenever a block comes
// sooner than any before. After them it stands: it moves only when the
// blocks of the last ten seconds say it is off by more than kMovedByNs,
// later (every block came that much later: a card slow against the host
// for long, or a stream that lost audio) or earlier (a block came that
// much sooner: a card fast against the host for long). Each move shifts
// the rest of the picture, so small ones are not made: a block that comes
// a millisecond sooner than any before, as one now and then does on a
// busy machine, would break the picture by a pixel. (An estimate that
// crept later at a card's largest drift whenever a block came later than
// it, and fell back at the next prompt one, stretched the lines by that
// drift and broke them where it fell back.) The edges may so be timed up
// to kMovedByNs after their block arrived: later on screen, never lost.
class SampleClock {
 public:
  explicit SampleClock(double sample_rate_hz) : nanos_per_sample_(1e9 / sample_rate_hz) {}
  // A block ending at sample `end_position` arrived at `host_ns`.
  void BlockArrived(std::int64_t end_position, std::int64_t host_ns);
  std::int64_t HostTime(double sample_position) const;
  void Reset();

 private:
  static constexpr std::int64_t kWindowNs = 10'000'000'000;
  // More than a sound server's own latency varies once a stream has begun,
  // less than a live source's lag.
  static constexpr double kMovedByNs = 30e6;

  struct Observation {
    std::int64_t arrived_ns;
    double sample_zero_ns;
  };
  double nanos_per_sample_;
  // The blocks of the window that may still be its smallest delay: later
  // ones each with a larger estimate, so the first is the window's.
  std::deque<Observation> candidates_;
  bool started_ = false;
  std::int64_t first_arrival_ns_ = 0;
  double sample_zero_ns_ = 0;
};

class SoundCardSource : public SignalSource {
 public:
  // `device` names a capture device as SDL lists it; empty means the default
  // one. On failure returns null and sets `error`.
  static std::unique_ptr<SoundCardSource> Open(const std::string& device,
                                               const InterfaceParams& interface, Status& error);
  ~SoundCardSource() override;

  pc::MachineTime NextEventTime() const override;
  void RunEvent() override;
  bool Ended() const override;
  bool Flowing() const override { return flowing_.load(); }
  // Two blocks of audio (an edge is decided a little after its sample, so it
  // may come with the block after its own) and the audio thread's wake-up.
  pc::MachineTime Latency() const override;
  double sample_rate_hz() const { return sample_rate_hz_; }

 protected:
  void Start(pc::MachineTime start) override;
  void Stop() override;

 private:
  SoundCardSource(std::string description, const InterfaceParams& interface);
  bool OpenDevice(const std::string& device, Status& error);
  static void Callback(void* context, std::uint8_t* stream, int length);
  void OnAudio(const float* frames, std::size_t frame_count);

  InterfaceParams interface_params_;
  double sample_rate_hz_ = 0;
  bool audio_initialised_ = false;
  const sdl::Library* sdl_ = nullptr;  // loaded by OpenDevice
  std::uint32_t device_ = 0;           // SDL_AudioDeviceID
  int channels_ = 1;
  int block_frames_ = 0;
  // Used on the audio thread only (and under the device lock when reset).
  std::unique_ptr<ReceiverInterface> interface_;
  std::optional<SampleClock> clock_;
  std::vector<float> first_channel_;
  std::vector<SquaredEdge> edges_;
  std::int64_t received_ = 0;
  std::int64_t last_pushed_ns_ = 0;
  std::atomic<bool> flowing_{false};  // audio arrived since Start

  LiveEdgeQueue queue_;
};

}  // namespace orvex::receiver
