// Audio files through libsndfile (WAV, FLAC, AIFF, Ogg, ...): any sample rate,
// the first channel of a multi-channel file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/receiver/sources/sample_reader.h"

namespace orvex::receiver {

class SndfileReader : public SampleReader {
 public:
  // Opens the file; on failure returns null and sets `error` to a message
  // naming the file.
  static std::unique_ptr<SndfileReader> Open(const std::string& path, Status& error);
  ~SndfileReader() override;
  SndfileReader(const SndfileReader&) = delete;
  SndfileReader& operator=(const SndfileReader&) = delete;

  double sample_rate_hz() const override { return sample_rate_hz_; }
  std::size_t Read(std::span<float> out) override;
  const Status& status() const override { return status_; }

 private:
  SndfileReader(void* file, double sample_rate_hz, int channels, std::string path);

  void* file_;  // SNDFILE*
  double sample_rate_hz_;
  int channels_;
  std::string path_;
  Status status_;
  std::vector<float> frames_;  // interleaved frames of a multi-channel file
};

}  // namespace orvex::receiver
