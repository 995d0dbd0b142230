// A sample reader that can look ahead: it reads the start of a stream into
// memory first, so that it can be measured before the reception begins,
// and then hands the same samples on, followed by the rest of the stream.
// A pipe works as well as a file. It can look ahead again from where the
// reading stands (the next transmission of a long recording).
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "platform/receiver/sources/sample_reader.h"

namespace orvex::receiver {

class LookAheadReader final : public SampleReader {
 public:
  explicit LookAheadReader(std::unique_ptr<SampleReader> reader);

  double sample_rate_hz() const override { return reader_->sample_rate_hz(); }
  std::size_t Read(std::span<float> out) override;
  const Status& status() const override { return reader_->status(); }

  // Reads up to `samples` more into memory (fewer when the stream ends);
  // returns the new ones.
  std::span<const float> ReadAhead(std::size_t samples);
  // What was read ahead and not yet handed on.
  std::span<const float> ahead() const { return std::span<const float>(ahead_).subspan(next_); }
  bool ended() const { return ended_; }
  // Leaves out the next `samples` of the stream (of those read ahead): the
  // reception begins after them.
  void Skip(std::size_t samples);

 private:
  std::unique_ptr<SampleReader> reader_;
  std::vector<float> ahead_;
  std::size_t next_ = 0;  // of ahead_, the next to hand on
  bool ended_ = false;
};

}  // namespace orvex::receiver
