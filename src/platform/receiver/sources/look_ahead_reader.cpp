#include "platform/receiver/sources/look_ahead_reader.h"

#include <algorithm>

namespace orvex::receiver {

LookAheadReader::LookAheadReader(std::unique_ptr<SampleReader> reader)
    : reader_(std::move(reader)) {}

std::span<const float> LookAheadReader::ReadAhead(std::size_t samples) {
  const std::size_t before = ahead_.size();
  ahead_.resize(before + samples);
  std::size_t got = 0;
  while (got < samples && !ended_) {
    const std::size_t n = reader_->Read(std::span<float>(ahead_).subspan(before + got));
    if (n == 0) ended_ = true;
    got += n;
  }
  ahead_.resize(before + got);
  return std::span<const float>(ahead_).subspan(before);
}

void LookAheadReader::Skip(std::size_t samples) {
  next_ = std::min(ahead_.size(), next_ + samples);
}

std::size_t LookAheadReader::Read(std::span<float> out) {
  if (next_ < ahead_.size()) {
    const std::size_t n = std::min(out.size(), ahead_.size() - next_);
    std::copy_n(ahead_.begin() + static_cast<std::ptrdiff_t>(next_), n, out.begin());
    next_ += n;
    if (next_ == ahead_.size()) {
      // Handed on: the memory goes.
      std::vector<float>().swap(ahead_);
      next_ = 0;
    }
    return n;
  }
  if (ended_) return 0;
  return reader_->Read(out);
}

}  // namespace orvex::receiver
