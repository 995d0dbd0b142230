// A stream of audio samples (one channel, full scale -1..1) at a fixed rate:
// what a file, a pipe or the test transmitter hands to the squarer.
#pragma once

#include <cstddef>
#include <span>

#include "platform/status/status.h"

namespace orvex::receiver {

class SampleReader {
 public:
  virtual ~SampleReader() = default;
  virtual double sample_rate_hz() const = 0;
  // Fills the front of `out` with the next samples and returns how many; 0
  // means the stream has ended (status() tells whether it ended early).
  virtual std::size_t Read(std::span<float> out) = 0;
  // Success while all is well; the reason once reading failed.
  virtual const Status& status() const = 0;
  // Whether the stream can be read again from its first sample (a file
  // can, a pipe cannot), and doing so: Rewind is false, with the reason in
  // status(), when it fails.
  virtual bool CanRewind() const { return false; }
  virtual bool Rewind() { return false; }
};

}  // namespace orvex::receiver
