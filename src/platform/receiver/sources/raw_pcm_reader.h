// Raw signed 16-bit little-endian mono PCM from a file, a named FIFO or
// standard input ("-"), at a sample rate given by the user: what SDR tools
// such as rtl_fm write to a pipe. Every read waits on the run's stop beside
// the input (stop_wait.h), so a stop ends a read of a pipe or FIFO whose
// writer stays open and silent at once; a FIFO is opened without waiting
// for its writer, which may come later.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/receiver/sources/sample_reader.h"
#include "platform/stop/stop_token.h"

namespace orvex::receiver {

class RawPcmReader : public SampleReader {
 public:
  // "-" is standard input. On failure returns null and sets `error`.
  static std::unique_ptr<RawPcmReader> Open(const std::string& path, double sample_rate_hz,
                                            Status& error, const stop::StopToken* stop = nullptr);
  ~RawPcmReader() override;
  RawPcmReader(const RawPcmReader&) = delete;
  RawPcmReader& operator=(const RawPcmReader&) = delete;

  double sample_rate_hz() const override { return sample_rate_hz_; }
  // 0 at the end of the input, on a read error, and once the stop came.
  std::size_t Read(std::span<float> out) override;
  const Status& status() const override { return status_; }
  // A regular file can be read again; standard input and pipes cannot.
  bool CanRewind() const override { return rewindable_; }
  bool Rewind() override;

 private:
  RawPcmReader(int fd, bool owned, double sample_rate_hz, std::string path,
               const stop::StopToken* stop);

  int fd_;
  bool owned_;  // standard input is not closed
  bool rewindable_ = false;
  double sample_rate_hz_;
  std::string path_;
  const stop::StopToken* stop_;
  Status status_;
  std::vector<std::byte> bytes_;
  bool ended_ = false;
  bool odd_byte_pending_ = false;  // a pipe may split a sample
  std::byte odd_byte_{};
};

}  // namespace orvex::receiver
