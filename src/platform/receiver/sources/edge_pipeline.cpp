/*
 * Blocks go from Convert into queue_ and out through Next, and their used edge vectors come back
 * through spare_. The mutex covers the hand-over but not the conversion, so Next can take finished
 * blocks while another is being made. Once ended_ is set, nothing more is read.
 */
#include "platform/receiver/sources/edge_pipeline.h"

#include <span>
#include <utility>

namespace orvex::receiver {

EdgePipeline::EdgePipeline(SampleReader& reader, ReceiverInterface& interface,
                           std::size_t block_samples)
    : reader_(reader), interface_(interface), samples_(block_samples) {}

EdgePipeline::~EdgePipeline() {
  Halt();
}

void EdgePipeline::Run() {
  const std::lock_guard lock(mutex_);
  if (thread_.joinable() || ended_) return;
  halt_ = false;
  thread_ = std::thread([this] { Produce(); });
}

void EdgePipeline::Halt() {
  {
    const std::lock_guard lock(mutex_);
    if (!thread_.joinable()) return;
    halt_ = true;
  }
  // The lock is released by now: Produce needs it to see halt_ and return, so joining under it
  // would deadlock. After the join thread_ is no longer joinable, which lets Run start a new
  // thread.
  changed_.notify_all();
  thread_.join();
}

// Reads and converts the next block; the reader and the interface are the
// pipeline's thread's alone while it runs, and the caller's otherwise.
void EdgePipeline::Convert(Block& block) {
  block.edges.clear();
  const std::size_t got = reader_.Read(samples_);
  block.last = got == 0;
  if (!block.last) {
    interface_.Process(std::span<const float>(samples_.data(), got), block.edges);
    samples_read_ += static_cast<std::int64_t>(got);
  }
  block.samples_read = samples_read_;
}

void EdgePipeline::Produce() {
  for (;;) {
    Block block;
    {
      std::unique_lock lock(mutex_);
      // With eight blocks queued the thread sleeps until Next takes one or Halt wakes it. halt_ is
      // looked at only here, between blocks, so a block already read is still queued and no
      // samples are lost.
      changed_.wait(lock, [this] { return halt_ || queue_.size() < kQueuedBlocks; });
      if (halt_ || ended_) return;
      if (!spare_.empty()) {
        block.edges = std::move(spare_.back());
        spare_.pop_back();
      }
    }
    Convert(block);
    {
      const std::lock_guard lock(mutex_);
      ended_ = block.last;
      queue_.push_back(std::move(block));
    }
    changed_.notify_all();
  }
}

void EdgePipeline::Next(Block& block) {
  std::unique_lock lock(mutex_);
  spare_.push_back(std::move(block.edges));
  block.edges.clear();
  changed_.wait(lock, [this] { return !queue_.empty() || ended_ || !thread_.joinable(); });
  // The queue goes before ended_, which is set as soon as the last block is queued, perhaps with
  // earlier ones still ahead of it.
  if (!queue_.empty()) {
    block = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    changed_.notify_all();
    return;
  }
  if (ended_) {
    block.edges.clear();
    block.last = true;
    block.samples_read = samples_read_;
    return;
  }
  // No thread runs: this one converts.
  if (!spare_.empty()) {
    block.edges = std::move(spare_.back());
    spare_.pop_back();
  }
  lock.unlock();
  Convert(block);
  const std::lock_guard relock(mutex_);
  ended_ = block.last;
}

std::int64_t EdgePipeline::TakeQueued(std::vector<SquaredEdge>& edges) {
  const std::lock_guard lock(mutex_);
  for (const Block& block : queue_)
    edges.insert(edges.end(), block.edges.begin(), block.edges.end());
  // A last block dropped here is not missed: ended_ stays set, so Next still reports the end.
  queue_.clear();
  // No thread converts after a Halt: the count is up to the last block made.
  return samples_read_;
}

}  // namespace orvex::receiver
