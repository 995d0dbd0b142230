// A sample reader that can look ahead: it reads the start of a stream into
// memory first, so that it can be measured before the reception begins,
// and then hands the same samples on, followed by the rest of the stream.
// A pipe works as well as a file. It can look ahead again from where the
// reading stands (the next transmission of a long recording). A stream that
// can be read again from its start (a file) need not stay in memory: once
// told to forget, only the last block read ahead is kept, and the reception
// reads the stream again there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/receiver/sources/sample_reader.h"

namespace orvex::receiver {

class LookAheadReader final : public SampleReader {
 public:
  explicit LookAheadReader(std::unique_ptr<SampleReader> reader);

  double sample_rate_hz() const override { return reader_->sample_rate_hz(); }
  std::size_t Read(std::span<float> out) override;
  const Status& status() const override { return status_.ok() ? reader_->status() : status_; }

  // Reads up to `samples` more into memory (fewer when the stream ends);
  // returns the new ones.
  std::span<const float> ReadAhead(std::size_t samples);
  // What was read ahead and not yet handed on; after Forget only the last
  // block read ahead.
  std::span<const float> ahead() const {
    return forgotten_ ? std::span<const float>(ahead_)
                      : std::span<const float>(ahead_).subspan(next_);
  }
  // How many samples were read ahead and not yet handed on.
  std::size_t ahead_count() const { return ahead_count_ - next_; }
  bool ended() const { return ended_; }
  // From here on the samples read ahead are not kept, when the stream can
  // be read again from its start; whether they are forgotten.
  bool Forget();
  // Leaves out the next `samples` of the stream (of those read ahead): the
  // reception begins after them.
  void Skip(std::size_t samples);

 private:
  // The first Read after a Forget: the stream from its start again, up to
  // where the reading stands.
  bool ReadAgain();
  // The samples read ahead are all handed on: a look-ahead from here on
  // begins where the reading stands.
  void EndWindow();
  // Reads past `samples` of the stream; false if it ends first.
  bool Discard(std::int64_t samples);

  std::unique_ptr<SampleReader> reader_;
  // The samples read ahead, from the first not yet handed on when the
  // reading last caught up with them; after a Forget only the last block.
  std::vector<float> ahead_;
  std::int64_t base_ = 0;        // of the stream, where what was read ahead begins
  std::size_t ahead_count_ = 0;  // read ahead from base_
  std::size_t next_ = 0;         // of those, the next to hand on
  bool ended_ = false;
  bool forgotten_ = false;
  bool read_again_ = false;
  Status status_;
};

}  // namespace orvex::receiver
