/*
 * Plays a reader's samples as timed changes of the DSR line. Refill turns blocks of samples into
 * edges, NextEventTime gives the machine time of the next one, and RunEvent delivers it and
 * refills once the block's edges are used up.
 */
#include "platform/receiver/replay_source.h"

#include <cmath>

namespace orvex::receiver {

ReplaySource::ReplaySource(std::string description, std::unique_ptr<SampleReader> reader,
                           BandEdges band)
    : SignalSource(std::move(description)),
      reader_(std::move(reader)),
      squarer_({.sample_rate_hz = reader_->sample_rate_hz(), .band = band}),
      nanos_per_sample_(static_cast<double>(pc::kNanosPerSecond) / reader_->sample_rate_hz()),
      block_(kBlockSamples) {}

ReplaySource::~ReplaySource() {
  Disconnect();
}

void ReplaySource::Start(pc::MachineTime start) {
  // Sets sample 0 back by what was already delivered: after an edge at sample 6000 of a 12000 Hz
  // stream, it lies half a second before `start`.
  start_ =
      start - static_cast<pc::MachineTime>(std::llround(delivered_position_ * nanos_per_sample_));
  Refill();
}

pc::MachineTime ReplaySource::EdgeTime(const SquaredEdge& edge) const {
  return start_ +
         static_cast<pc::MachineTime>(std::llround(edge.sample_position * nanos_per_sample_));
}

pc::MachineTime ReplaySource::NextEventTime() const {
  if (!connected() || next_edge_ == edges_.size()) return pc::kNever;
  return EdgeTime(edges_[next_edge_]);
}

void ReplaySource::RunEvent() {
  if (!connected() || next_edge_ == edges_.size()) return;
  const SquaredEdge& edge = edges_[next_edge_++];
  delivered_position_ = edge.sample_position;
  dsr()->SetDsr(edge.high, EdgeTime(edge));
  // Comes last, because `edge` refers into edges_, which Refill may clear.
  Refill();
}

void ReplaySource::Refill() {
  if (next_edge_ < edges_.size()) return;
  edges_.clear();
  next_edge_ = 0;
  // A block may hold no edge; stopping there would report kNever, and no event would come to read
  // on.
  while (edges_.empty() && !reader_ended_) {
    const std::size_t got = reader_->Read(block_);
    if (got == 0) {
      reader_ended_ = true;
      break;
    }
    squarer_.Process(std::span<const float>(block_.data(), got), edges_);
  }
}

}  // namespace orvex::receiver
