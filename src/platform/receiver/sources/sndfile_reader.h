// Audio files through libsndfile (WAV, FLAC, AIFF, Ogg, ...): any sample rate,
// the first channel of a multi-channel file. A file that is not a regular
// one (a named FIFO an SDR tool writes a WAV stream into, a device) is read
// through a relay (stream_relay.h), so that the run's stop ends a read that
// waits on it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/receiver/sources/sample_reader.h"
#include "platform/receiver/sources/stream_relay.h"
#include "platform/stop/stop_token.h"

namespace orvex::receiver {

class SndfileReader : public SampleReader {
 public:
  // Opens the file; on failure returns null and sets `error` to a message
  // naming the file.
  static std::unique_ptr<SndfileReader> Open(const std::string& path, Status& error,
                                             const stop::StopToken* stop = nullptr);
  ~SndfileReader() override;
  SndfileReader(const SndfileReader&) = delete;
  SndfileReader& operator=(const SndfileReader&) = delete;

  double sample_rate_hz() const override { return sample_rate_hz_; }
  std::size_t Read(std::span<float> out) override;
  const Status& status() const override { return status_; }
  // Files of plain samples (integers, floats), which read the same again.
  bool CanRewind() const override { return rewindable_; }
  bool Rewind() override;

 private:
  SndfileReader(void* file, double sample_rate_hz, int channels, std::string path,
                std::unique_ptr<StreamRelay> relay, bool rewindable);

  void* file_;  // SNDFILE*
  double sample_rate_hz_;
  int channels_;
  bool rewindable_;
  std::string path_;
  Status status_;
  std::vector<float> frames_;           // interleaved frames of a multi-channel file
  std::unique_ptr<StreamRelay> relay_;  // a FIFO's or a device's; null for a file
};

// Whether `path` names something other than a regular file that exists (a
// FIFO, a device): it is read as a stream, once, and never opened twice.
bool IsStreamPath(const std::string& path);

}  // namespace orvex::receiver
