/*
 * Captures sound card audio and turns it into DSR edges timed by the host clock. On SDL's audio
 * thread each block is reduced to its first channel, ties the sample count to its arrival time in
 * SampleClock, and runs through the receiver interface; the edges found go into queue_. The
 * machine's side takes them out with NextEventTime and RunEvent. Start resets the stream's state
 * under the device lock. OpenDevice must have built the interface and the clock before Start lets
 * the callback run.
 */
#include "platform/receiver/sources/sound_card_source.h"

#include "platform/sdl/sdl_library.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace orvex::receiver {
namespace {

// Enough for the fax band with a margin; the interfaces work at any rate the
// card offers instead.
constexpr int kWantedRateHz = 48000;
constexpr Uint16 kBlockFrames = 1024;
constexpr int kLatencyBlocks = 2;
constexpr pc::MachineTime kWakeUpMargin = 10 * pc::kNanosPerMilli;

// The audio library's own lines (ALSA's "cannot find card '0'" and the
// like) are not the program's: while it opens and closes a device, standard
// error goes to /dev/null. What failed is said by the program itself, from
// SDL's error text.
class LibraryQuiet {
 public:
  // Descriptor 2 belongs to the whole process, so other threads' error output is lost too while
  // this object lives. Without a saved copy nothing is redirected, since it could not be put back.
  LibraryQuiet() : saved_(dup(STDERR_FILENO)) {
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~LibraryQuiet() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  LibraryQuiet(const LibraryQuiet&) = delete;
  LibraryQuiet& operator=(const LibraryQuiet&) = delete;

 private:
  int saved_;
};

}  // namespace

void SampleClock::BlockArrived(std::int64_t end_position, std::int64_t host_ns) {
  // Example at 48000 Hz: a block ending at sample 48000 that arrives at 5.020 s puts sample 0 at
  // 4.020 s; one ending at 96000 that arrives at 6.005 s puts it at 4.005 s, the smaller delay,
  // and wins.
  const double observed =
      static_cast<double>(host_ns) - static_cast<double>(end_position) * nanos_per_sample_;
  // An older candidate with an equal or larger estimate can never be the smallest again, since the
  // new one stays in the window longer. What remains rises from front to back.
  while (!candidates_.empty() && candidates_.back().sample_zero_ns >= observed)
    candidates_.pop_back();
  candidates_.push_back({host_ns, observed});
  while (candidates_.front().arrived_ns < host_ns - kWindowNs)
    candidates_.pop_front();
  const double smallest = candidates_.front().sample_zero_ns;
  if (!started_) first_arrival_ns_ = host_ns;
  const bool settling = host_ns - first_arrival_ns_ < kWindowNs;
  // Once ten seconds have passed, a smallest value 20 ms away from the estimate changes nothing,
  // while one 31 ms away replaces it.
  if (!started_ || (settling && smallest < sample_zero_ns_) ||
      std::abs(smallest - sample_zero_ns_) > kMovedByNs)
    sample_zero_ns_ = smallest;
  started_ = true;
}

std::int64_t SampleClock::HostTime(double sample_position) const {
  return static_cast<std::int64_t>(
      std::llround(sample_zero_ns_ + sample_position * nanos_per_sample_));
}

void SampleClock::Reset() {
  candidates_.clear();
  // The old estimate and first arrival stay in their fields, but the next block overwrites both
  // because started_ is false.
  started_ = false;
}

std::unique_ptr<SoundCardSource> SoundCardSource::Open(const std::string& device,
                                                       const InterfaceParams& interface,
                                                       Status& error) {
  const std::string what =
      device.empty() ? "the default sound card input" : "sound card input \"" + device + "\"";
  // The object exists before the device because SDL is given its address for the callback. If
  // opening fails, its destructor releases whatever was reached.
  auto source = std::unique_ptr<SoundCardSource>(new SoundCardSource(what, interface));
  if (!source->OpenDevice(device, error)) return nullptr;
  return source;
}

SoundCardSource::SoundCardSource(std::string description, const InterfaceParams& interface)
    : SignalSource(std::move(description)), interface_params_(interface) {}

bool SoundCardSource::OpenDevice(const std::string& device, Status& error) {
  const LibraryQuiet quiet;
  sdl_ = sdl::Load(error);
  if (!sdl_) {
    error = Status::Failed("no sound card for " + description() + ": " + error.text);
    return false;
  }
  if (sdl_->InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = Status::Failed("no sound card for " + description() + ": " + sdl_->GetError());
    return false;
  }
  audio_initialised_ = true;
  SDL_AudioSpec want{};
  want.freq = kWantedRateHz;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = kBlockFrames;
  want.callback = &SoundCardSource::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // A device opens paused: the callback runs only after Start, when the
  // interface for the rate the card gave exists.
  device_ =
      sdl_->OpenAudioDevice(device.empty() ? nullptr : device.c_str(), 1, &want, &have,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (device_ == 0) {
    error = Status::Failed("cannot open " + description() + ": " + sdl_->GetError());
    return false;
  }
  // The format may not change, so SDL converts to floats; rate and channels may, and are taken
  // from what the device gave.
  channels_ = std::max<int>(have.channels, 1);
  sample_rate_hz_ = have.freq;
  block_frames_ = have.samples;
  interface_ = MakeReceiverInterface(interface_params_, sample_rate_hz_);
  clock_.emplace(have.freq);
  return true;
}

SoundCardSource::~SoundCardSource() {
  // Must happen here: by the time the base destructor runs, this class's Stop is no longer
  // reachable, and the callback uses members that are about to go.
  Disconnect();
  const LibraryQuiet quiet;
  if (device_ != 0) sdl_->CloseAudioDevice(device_);
  if (audio_initialised_) sdl_->QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundCardSource::Callback(void* context, std::uint8_t* stream, int length) {
  auto* self = static_cast<SoundCardSource*>(context);
  const std::size_t frame_bytes = sizeof(float) * static_cast<std::size_t>(self->channels_);
  self->OnAudio(reinterpret_cast<const float*>(stream),
                static_cast<std::size_t>(length) / frame_bytes);
}

void SoundCardSource::OnAudio(const float* frames, std::size_t frame_count) {
  // Taken before any work, so that processing time does not count as delay.
  const std::int64_t arrived_ns = HostMonotonicNs();
  std::span<const float> samples(frames, frame_count);
  if (channels_ > 1) {
    first_channel_.resize(frame_count);
    for (std::size_t i = 0; i < frame_count; ++i)
      first_channel_[i] = frames[i * static_cast<std::size_t>(channels_)];
    samples = first_channel_;
  }
  received_ += static_cast<std::int64_t>(frame_count);
  flowing_ = true;
  clock_->BlockArrived(received_, arrived_ns);
  edges_.clear();
  interface_->Process(samples, edges_);
  for (const SquaredEdge& edge : edges_) {
    // Edges of one stream keep their order even while the clock estimate moves.
    const std::int64_t host_ns =
        std::max(clock_->HostTime(edge.sample_position), last_pushed_ns_ + 1);
    last_pushed_ns_ = host_ns;
    queue_.Push({host_ns, edge.high});
  }
}

void SoundCardSource::Start(pc::MachineTime) {
  if (device_ == 0) return;
  // The lock keeps the callback out while its state is reset; unpausing comes last, so the first
  // block meets the new state.
  sdl_->LockAudioDevice(device_);
  interface_->Reset();
  clock_->Reset();
  received_ = 0;
  last_pushed_ns_ = 0;
  flowing_ = false;
  queue_.Clear();
  sdl_->UnlockAudioDevice(device_);
  sdl_->PauseAudioDevice(device_, 0);
}

void SoundCardSource::Stop() {
  if (device_ != 0) sdl_->PauseAudioDevice(device_, 1);
}

pc::MachineTime SoundCardSource::NextEventTime() const {
  if (!connected()) return pc::kNever;
  const auto edge = queue_.Front();
  return edge ? machine()->FromHostMonotonic(edge->host_ns) : pc::kNever;
}

void SoundCardSource::RunEvent() {
  if (!connected()) return;
  if (const auto edge = queue_.Pop())
    dsr()->SetDsr(edge->high, machine()->FromHostMonotonic(edge->host_ns));
}

pc::MachineTime SoundCardSource::Latency() const {
  // With 1024 frames at 48000 Hz: 2 * 21.33 ms of audio plus the 10 ms margin, about 52.7 ms.
  return static_cast<pc::MachineTime>(kLatencyBlocks * block_frames_ *
                                      static_cast<double>(pc::kNanosPerSecond) / sample_rate_hz_) +
         kWakeUpMargin;
}

bool SoundCardSource::Ended() const {
  // A paused device is not a stopped one. Edges still queued when it stops are delivered before
  // the source counts as ended.
  const bool stopped = device_ == 0 || sdl_->GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED;
  return stopped && !queue_.Front();
}

}  // namespace orvex::receiver
