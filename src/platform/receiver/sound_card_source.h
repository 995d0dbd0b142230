// A sound card's input through SDL2 audio capture: the receiver's audio goes
// through the receiver interface on SDL's audio thread. Each edge is time-stamped from
// its sample position on the card's own sample clock, tied to the host's
// monotonic clock (see SampleClock), never from when a callback happened to
// run.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/receiver/live_edge_queue.h"
#include "platform/receiver/receiver_interface.h"
#include "platform/receiver/signal_source.h"

namespace orvex::receiver {

// Ties a stream's sample positions to the host clock. Each block of audio
// arrives some time after its last sample was taken; the smallest such
// delay seen is the best estimate of where sample 0 lies. The estimate may
// move later only slowly (the card's clock running slow against the host's),
// so a late callback does not shift the edges.
class SampleClock {
 public:
  explicit SampleClock(double sample_rate_hz) : nanos_per_sample_(1e9 / sample_rate_hz) {}
  // A block ending at sample `end_position` arrived at `host_ns`.
  void BlockArrived(std::int64_t end_position, std::int64_t host_ns);
  std::int64_t HostTime(double sample_position) const;
  void Reset() { started_ = false; }

 private:
  static constexpr double kMaxDriftPpm = 100;

  double nanos_per_sample_;
  bool started_ = false;
  double sample_zero_ns_ = 0;
  std::int64_t last_arrival_ns_ = 0;
};

class SoundCardSource : public SignalSource {
 public:
  // `device` names a capture device as SDL lists it; empty means the default
  // one. On failure returns null and sets `error`.
  static std::unique_ptr<SoundCardSource> Open(const std::string& device,
                                               const InterfaceParams& interface,
                                               std::string& error);
  ~SoundCardSource() override;

  pc::MachineTime NextEventTime() const override;
  void RunEvent() override;
  bool Ended() const override;
  double sample_rate_hz() const { return sample_rate_hz_; }

 protected:
  void Start(pc::MachineTime start) override;
  void Stop() override;

 private:
  SoundCardSource(std::string description, const InterfaceParams& interface);
  bool OpenDevice(const std::string& device, std::string& error);
  static void Callback(void* context, std::uint8_t* stream, int length);
  void OnAudio(const float* frames, std::size_t frame_count);

  InterfaceParams interface_params_;
  double sample_rate_hz_ = 0;
  bool audio_initialised_ = false;
  std::uint32_t device_ = 0;  // SDL_AudioDeviceID
  int channels_ = 1;
  // Used on the audio thread only (and under the device lock when reset).
  std::unique_ptr<ReceiverInterface> interface_;
  std::optional<SampleClock> clock_;
  std::vector<float> first_channel_;
  std::vector<SquaredEdge> edges_;
  std::int64_t received_ = 0;
  std::int64_t last_pushed_ns_ = 0;

  LiveEdgeQueue queue_;
};

}  // namespace orvex::receiver
