/*
 * A bounded first-in, first-out queue of edges whose every access takes the mutex, and the host's
 * monotonic clock in nanoseconds.
 */
#include "platform/receiver/sources/live_edge_queue.h"

#include <time.h>

namespace orvex::receiver {

void LiveEdgeQueue::Push(HostEdge edge) {
  const std::lock_guard lock(mutex_);
  // When full, the oldest edge makes room, so Push never waits for a reader.
  if (edges_.size() >= kMaxEdges) {
    edges_.pop_front();
    ++dropped_;
  }
  edges_.push_back(edge);
}

// Returns a copy. A Push onto a full queue before the next Pop may drop this edge, and Pop then
// returns a later one.
std::optional<HostEdge> LiveEdgeQueue::Front() const {
  const std::lock_guard lock(mutex_);
  if (edges_.empty()) return std::nullopt;
  return edges_.front();
}

std::optional<HostEdge> LiveEdgeQueue::Pop() {
  const std::lock_guard lock(mutex_);
  if (edges_.empty()) return std::nullopt;
  const HostEdge edge = edges_.front();
  edges_.pop_front();
  return edge;
}

void LiveEdgeQueue::Clear() {
  const std::lock_guard lock(mutex_);
  edges_.clear();
}

std::uint64_t LiveEdgeQueue::dropped() const {
  const std::lock_guard lock(mutex_);
  return dropped_;
}

std::int64_t HostMonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

}  // namespace orvex::receiver
