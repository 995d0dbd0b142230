#include "platform/receiver/sources/look_ahead_reader.h"

#include <algorithm>

namespace orvex::receiver {

LookAheadReader::LookAheadReader(std::unique_ptr<SampleReader> reader)
    : reader_(std::move(reader)) {}

std::span<const float> LookAheadReader::ReadAhead(std::size_t samples) {
  if (forgotten_ && read_again_) {
    // Reading again had begun: what it has not reached yet comes back into
    // memory, and the look-ahead goes on from there as from a new start.
    const std::size_t rest = ahead_count_ - next_;
    base_ += static_cast<std::int64_t>(next_);
    forgotten_ = read_again_ = false;
    ahead_count_ = next_ = 0;
    ahead_.clear();
    ReadAhead(rest);
  }
  if (forgotten_) ahead_.clear();
  const std::size_t before = ahead_.size();
  ahead_.resize(before + samples);
  std::size_t got = 0;
  while (got < samples && !ended_) {
    const std::size_t n = reader_->Read(std::span<float>(ahead_).subspan(before + got));
    if (n == 0) ended_ = true;
    got += n;
  }
  ahead_.resize(before + got);
  ahead_count_ += got;
  return std::span<const float>(ahead_).subspan(before);
}

bool LookAheadReader::Forget() {
  if (!reader_->CanRewind()) return false;
  forgotten_ = true;
  std::vector<float>().swap(ahead_);
  return true;
}

void LookAheadReader::Skip(std::size_t samples) {
  const std::size_t to = std::min(ahead_count_, next_ + samples);
  // Reading again, the stream itself is at next_.
  if (forgotten_ && read_again_ && !Discard(static_cast<std::int64_t>(to - next_))) return;
  next_ = to;
  // All of them: the stream stands where the look-ahead left it.
  if (next_ == ahead_count_) EndWindow();
}

bool LookAheadReader::Discard(std::int64_t samples) {
  constexpr std::size_t kSkipBlock = 4096;
  std::vector<float> skipped(static_cast<std::size_t>(std::min<std::int64_t>(samples, kSkipBlock)));
  for (std::int64_t left = samples; left > 0;) {
    const std::size_t n = reader_->Read(
        std::span<float>(skipped).first(std::min(skipped.size(), static_cast<std::size_t>(left))));
    if (n == 0) return false;
    left -= static_cast<std::int64_t>(n);
  }
  return true;
}

void LookAheadReader::EndWindow() {
  base_ += static_cast<std::int64_t>(ahead_count_);
  ahead_count_ = next_ = 0;
  forgotten_ = read_again_ = false;
  std::vector<float>().swap(ahead_);
}

bool LookAheadReader::ReadAgain() {
  read_again_ = true;
  std::vector<float>().swap(ahead_);
  if (!reader_->Rewind()) {
    if (reader_->status())
      status_ = Status::Failed("the input cannot be read again from its start");
    return false;
  }
  ended_ = false;
  return Discard(base_ + static_cast<std::int64_t>(next_));
}

std::size_t LookAheadReader::Read(std::span<float> out) {
  if (forgotten_) {
    if (!read_again_ && !ReadAgain()) return 0;
    // The samples once read ahead come in the pieces they would have come
    // in from memory: a receiver interface sees the same blocks.
    const std::size_t got = reader_->Read(out.first(std::min(out.size(), ahead_count_ - next_)));
    next_ += got;
    if (next_ == ahead_count_) EndWindow();
    return got;
  }
  if (next_ < ahead_count_) {
    const std::size_t n = std::min(out.size(), ahead_count_ - next_);
    std::copy_n(ahead_.begin() + static_cast<std::ptrdiff_t>(next_), n, out.begin());
    next_ += n;
    // Handed on: the memory goes.
    if (next_ == ahead_count_) EndWindow();
    return n;
  }
  if (ended_) return 0;
  const std::size_t got = reader_->Read(out);
  base_ += static_cast<std::int64_t>(got);
  return got;
}

}  // namespace orvex::receiver
