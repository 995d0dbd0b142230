#include "platform/receiver/sources/raw_pcm_reader.h"

#include <cerrno>
#include <cstring>

namespace orvex::receiver {
namespace {

constexpr float kFullScale = 32768.0f;

}  // namespace

std::unique_ptr<RawPcmReader> RawPcmReader::Open(const std::string& path, double sample_rate_hz,
                                                 Status& error) {
  if (!(sample_rate_hz > 0)) {
    error = Status::Failed("raw audio \"" + path + "\" needs a sample rate above 0");
    return nullptr;
  }
  if (path == "-")
    return std::unique_ptr<RawPcmReader>(
        new RawPcmReader(stdin, false, sample_rate_hz, "standard input"));
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    error = Status::FromErrno(errno, "cannot open raw audio file \"" + path + "\"");
    return nullptr;
  }
  return std::unique_ptr<RawPcmReader>(new RawPcmReader(file, true, sample_rate_hz, path));
}

RawPcmReader::RawPcmReader(std::FILE* file, bool owned, double sample_rate_hz, std::string path)
    : file_(file), owned_(owned), sample_rate_hz_(sample_rate_hz), path_(std::move(path)) {}

RawPcmReader::~RawPcmReader() {
  if (owned_) std::fclose(file_);
}

std::size_t RawPcmReader::Read(std::span<float> out) {
  if (out.empty() || !status_) return 0;
  bytes_.resize(out.size() * 2);
  std::size_t have = 0;
  if (odd_byte_pending_) {
    bytes_[0] = odd_byte_;
    have = 1;
    odd_byte_pending_ = false;
  }
  // One read that returns at least one whole sample (a pipe delivers what it
  // has; a short read is not the end).
  while (have < 2) {
    const std::size_t got = std::fread(bytes_.data() + have, 1, bytes_.size() - have, file_);
    if (got == 0) {
      if (std::ferror(file_))
        status_ = Status::FromErrno(errno, "reading raw audio \"" + path_ + "\"");
      return 0;
    }
    have += got;
  }
  const std::size_t samples = have / 2;
  for (std::size_t i = 0; i < samples; ++i) {
    const auto value = static_cast<std::int16_t>(bytes_[2 * i] | (bytes_[2 * i + 1] << 8));
    out[i] = static_cast<float>(value) / kFullScale;
  }
  if (have % 2) {
    odd_byte_ = bytes_[have - 1];
    odd_byte_pending_ = true;
  }
  return samples;
}

}  // namespace orvex::receiver
