// Raw signed 16-bit little-endian mono PCM from a file or from standard input
// ("-"), at a sample rate given by the user: what SDR tools such as rtl_fm
// write to a pipe.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/receiver/sources/sample_reader.h"

namespace orvex::receiver {

class RawPcmReader : public SampleReader {
 public:
  // "-" is standard input. On failure returns null and sets `error`.
  static std::unique_ptr<RawPcmReader> Open(const std::string& path, double sample_rate_hz,
                                            Status& error);
  ~RawPcmReader() override;
  RawPcmReader(const RawPcmReader&) = delete;
  RawPcmReader& operator=(const RawPcmReader&) = delete;

  double sample_rate_hz() const override { return sample_rate_hz_; }
  std::size_t Read(std::span<float> out) override;
  const Status& status() const override { return status_; }

 private:
  RawPcmReader(std::FILE* file, bool owned, double sample_rate_hz, std::string path);

  std::FILE* file_;
  bool owned_;  // standard input is not closed
  double sample_rate_hz_;
  std::string path_;
  Status status_;
  std::vector<std::uint8_t> bytes_;
  bool odd_byte_pending_ = false;  // a pipe may split a sample
  std::uint8_t odd_byte_ = 0;
};

}  // namespace orvex::receiver
