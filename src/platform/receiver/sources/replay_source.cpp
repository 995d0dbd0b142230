#include "platform/receiver/sources/replay_source.h"

#include <cmath>

namespace orvex::receiver {

ReplaySource::ReplaySource(std::string description, std::unique_ptr<SampleReader> reader,
                           const InterfaceParams& interface)
    : SignalSource(std::move(description)),
      reader_(std::move(reader)),
      interface_(MakeReceiverInterface(interface, reader_->sample_rate_hz())),
      nanos_per_sample_(static_cast<double>(pc::kNanosPerSecond) / reader_->sample_rate_hz()),
      block_(kBlockSamples) {}

ReplaySource::~ReplaySource() {
  Disconnect();
}

void ReplaySource::SetInterface(const InterfaceParams& interface) {
  if (pipeline_) {
    // What the old interface converted ahead is delivered as it found it,
    // and the new one reads on after it: no sample is lost or read twice.
    pipeline_->Halt();
    std::vector<SquaredEdge> converted;
    samples_processed_ = pipeline_base_ + pipeline_->TakeQueued(converted);
    for (SquaredEdge& edge : converted)
      edge.sample_position += interface_start_;
    edges_.insert(edges_.end(), converted.begin(), converted.end());
    TimeEdges();
    if (next_edge_ < edges_.size()) next_time_ = edge_times_[next_edge_];
    pipeline_.reset();
  }
  interface_ = MakeReceiverInterface(interface, reader_->sample_rate_hz());
  // Its edges count samples from its own start.
  interface_start_ = static_cast<double>(samples_processed_);
}

void ReplaySource::Start(pc::MachineTime start) {
  start_ =
      start - static_cast<pc::MachineTime>(std::llround(delivered_position_ * nanos_per_sample_));
  if (convert_ahead_) {
    if (!pipeline_) {
      pipeline_ = std::make_unique<EdgePipeline>(*reader_, *interface_, kBlockSamples);
      pipeline_base_ = samples_processed_;
    }
    pipeline_->Run();
  }
  TimeEdges();  // edges still waiting from before go on at the new start
  Refill();
}

void ReplaySource::Stop() {
  if (pipeline_) pipeline_->Halt();
}

void ReplaySource::TimeEdges() {
  edge_times_.resize(edges_.size());
  for (std::size_t i = 0; i < edges_.size(); ++i) {
    // Positions are never negative, so adding a half rounds (std::llround
    // is a library call, and this runs for every edge).
    edge_times_[i] =
        start_ + static_cast<pc::MachineTime>(edges_[i].sample_position * nanos_per_sample_ + 0.5);
  }
}

pc::MachineTime ReplaySource::NextEventTime() const {
  return connected() ? next_time_ : pc::kNever;
}

void ReplaySource::RunEvent() {
  if (!connected() || next_edge_ == edges_.size()) return;
  const bool high = edges_[next_edge_].high;
  delivered_position_ = edges_[next_edge_].sample_position;
  ++next_edge_;
  const pc::MachineTime time = next_time_;
  // The next edge is known before this one runs, so the machine sees the
  // right next event even from inside the DSR handler.
  Refill();
  dsr()->SetDsr(high, time);
}

void ReplaySource::Refill() {
  if (next_edge_ < edges_.size()) {
    next_time_ = edge_times_[next_edge_];
    return;
  }
  next_time_ = pc::kNever;
  edges_.clear();
  next_edge_ = 0;
  while (edges_.empty() && !reader_ended_) {
    if (pipeline_) {
      pipeline_->Next(piped_);
      samples_processed_ = pipeline_base_ + piped_.samples_read;
      reader_ended_ = piped_.last;
      std::swap(edges_, piped_.edges);
    } else {
      const std::size_t got = reader_->Read(block_);
      if (got == 0) {
        reader_ended_ = true;
        break;
      }
      interface_->Process(std::span<const float>(block_.data(), got), edges_);
      samples_processed_ += static_cast<std::int64_t>(got);
    }
    if (interface_start_ != 0)
      for (SquaredEdge& edge : edges_)
        edge.sample_position += interface_start_;
  }
  TimeEdges();
  if (!edges_.empty()) next_time_ = edge_times_.front();
}

}  // namespace orvex::receiver
