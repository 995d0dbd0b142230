// The program's waits, each with the stop beside what it waits for: a
// descriptor to become readable, a read, or a time to pass. Each polls the
// stop token's descriptor with its own, so a stop asked for at any moment,
// also just before the wait begins, ends the wait at once. A null token is
// a wait without a stop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/stop/stop_token.h"

namespace orvex::stop {

enum class Ready : std::uint8_t {
  kReadable,  // the descriptor has data, or its end (a read will not wait)
  kStopped,
  kTimedOut,
  kFailed,  // poll itself failed (errno says why)
};

// Waits until `fd` can be read without waiting, the stop comes, or
// `timeout_ms` pass (-1: no time limit).
Ready WaitReadable(const StopToken* token, int fd, int timeout_ms);

// Lets `nanoseconds` pass, or less when the stop comes first; false when
// the stop ended the sleep (or had come before it).
bool SleepUnlessStopped(const StopToken* token, std::int64_t nanoseconds);

struct ReadResult {
  enum class Kind : std::uint8_t { kData, kEnd, kStopped, kFailed };
  Kind kind = Kind::kEnd;
  std::size_t bytes = 0;  // kData only
  int error = 0;          // kFailed only: the errno
};

// One read of what `fd` has, as soon as it has anything, or its end. A
// descriptor in non-blocking mode (a FIFO opened so) is waited for the same
// way; a blocking one is read only once poll says the read will not wait.
ReadResult ReadUnlessStopped(const StopToken* token, int fd, std::span<std::byte> buffer);

}  // namespace orvex::stop
