// A replay's reading and conversion on a thread of its own: blocks of audio
// are read and turned into edges ahead of the machine, which takes them in
// order. The receiver interface is the costliest part of a decode after
// the machine itself, and this way the two run side by side; what comes
// out is what reading and converting on the machine's thread gives, block
// for block, since the blocks are read and converted in the same order and
// sizes.
//
// The thread runs between Run and Halt; while none runs, Next reads and
// converts a block itself. Blocks converted ahead stay queued over a Halt.
// Only for sources that never keep a read waiting (files): a Halt waits
// for the block under way.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/receiver/dsp/receiver_interface.h"
#include "platform/receiver/sources/sample_reader.h"

namespace orvex::receiver {

class EdgePipeline {
 public:
  struct Block {
    std::vector<SquaredEdge> edges;
    std::int64_t samples_read = 0;  // from the reader up to the end of this block
    bool last = false;              // the stream ended: no samples, no edges
  };

  // Neither is owned; both must outlive the pipeline, and nothing else may
  // use them while it exists.
  EdgePipeline(SampleReader& reader, ReceiverInterface& interface, std::size_t block_samples);
  ~EdgePipeline();
  EdgePipeline(const EdgePipeline&) = delete;
  EdgePipeline& operator=(const EdgePipeline&) = delete;

  void Run();
  void Halt();
  // The next block into `block` (whose edge vector is reused); after the
  // last one, the last one again.
  void Next(Block& block);
  // After a Halt: the edges of the blocks converted ahead and not yet
  // taken, appended to `edges` in order; returns the samples read up to
  // the end of the last block made.
  std::int64_t TakeQueued(std::vector<SquaredEdge>& edges);

 private:
  // Blocks converted ahead at most: a second or so of audio.
  static constexpr std::size_t kQueuedBlocks = 8;

  void Convert(Block& block);
  void Produce();

  // The converting thread's (the pipeline's thread while one runs, else
  // Next's caller).
  SampleReader& reader_;
  ReceiverInterface& interface_;
  std::vector<float> samples_;
  std::int64_t samples_read_ = 0;

  std::mutex mutex_;    // over what follows
  bool ended_ = false;  // the last block is made
  std::condition_variable changed_;
  std::deque<Block> queue_;
  std::vector<std::vector<SquaredEdge>> spare_;  // edge vectors to reuse
  bool halt_ = false;
  std::thread thread_;
};

}  // namespace orvex::receiver
