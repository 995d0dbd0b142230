// Edges of a live source (sound card, real serial port), time-stamped with
// the host's monotonic clock on the device's own thread and picked up by the
// machine on the program's thread. The queue is bounded: when nobody takes
// edges for a long time (no reception running), the oldest are dropped.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

namespace orvex::receiver {

struct HostEdge {
  std::int64_t host_ns = 0;  // CLOCK_MONOTONIC
  bool high = false;
};

class LiveEdgeQueue {
 public:
  // About two seconds of a 5 kHz tone on every edge.
  static constexpr std::size_t kMaxEdges = 1 << 15;

  void Push(HostEdge edge);
  std::optional<HostEdge> Front() const;
  std::optional<HostEdge> Pop();
  void Clear();
  std::uint64_t dropped() const;

 private:
  mutable std::mutex mutex_;
  std::deque<HostEdge> edges_;
  std::uint64_t dropped_ = 0;
};

// The host's monotonic clock in nanoseconds.
std::int64_t HostMonotonicNs();

}  // namespace orvex::receiver
